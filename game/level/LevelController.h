#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneTemplate.h"
#include "platform/engine/Transform.h"

namespace Kestrow::Pelloran::Level {

// Stacks random platforms for trying a look in the editor (no run uses it).
class LevelController : public engine::Component {
  public:
    std::vector<std::shared_ptr<const engine::SceneTemplate>> stacks;
    engine::Ref<engine::Transform> container;
    float currentY = 0.0f;

    // `level` platforms, each a random template of `stacks` at (0, currentY, 0) under the
    // container, with a Platform.
    void StartRun(int level);
    // Destroys every child of the container.
    void clean();
};

}  // namespace Kestrow::Pelloran::Level
