#pragma once

#include "platform/engine/Component.h"

namespace Kestrow::Pelloran::Gameplay {

// An object that removes itself once `SDTimer` seconds of game time have gone by (a spent
// effect, a floating text).
class SelfDestruct : public engine::Component {
  public:
    float SDTimer = 5.0f;  // seconds left

    void Update() override;
};

}  // namespace Kestrow::Pelloran::Gameplay
