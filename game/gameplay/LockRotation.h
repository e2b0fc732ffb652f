#pragma once

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"

namespace Kestrow::Pelloran::Gameplay {

// Keeps the world rotation the object had when it woke, whatever its parent does (a label or
// a shadow under a spinning character).
class LockRotation : public engine::Component {
  public:
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    void Awake() override;
    void Update() override;
};

}  // namespace Kestrow::Pelloran::Gameplay
