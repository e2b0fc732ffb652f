/*
 * Fills a container with randomly picked platform templates and empties it again. StartRun does
 * not call clean, so repeated runs add to the children already there.
 */
#include "game/level/LevelController.h"

#include "game/level/Platform.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/engine/math/Random.h"

namespace Kestrow::Pelloran::Level {

void LevelController::StartRun(int level) {
    if (!container || stacks.empty()) {
        engine::Log::Warning("Level controller {} has no container or no stacks",
                             gameObject().name());
        return;
    }
    for (int i = 0; i < level; ++i) {
        const auto& stack = stacks[static_cast<std::size_t>(
            engine::Random::Range(0, static_cast<int>(stacks.size())))];
        // An empty slot uses up its turn: level 5 with two empty picks places 3 platforms.
        if (!stack) {
            continue;
        }
        engine::GameObject& platform = engine::Instantiate(*stack, &container->gameObject());
        platform.transform().SetLocalPosition({0.0f, currentY, 0.0f});
        // A template may already carry a Platform; adding one only when it is absent avoids a
        // second on the same object.
        if (platform.GetComponent<Platform>() == nullptr) {
            platform.AddComponent<Platform>();
        }
    }
}

void LevelController::clean() {
    if (!container) {
        return;
    }
    for (std::size_t i = 0; i < container->childCount(); ++i) {
        if (engine::Transform* child = container->GetChild(i)) {
            engine::Destroy(child->gameObject());
        }
    }
}

}  // namespace Kestrow::Pelloran::Level
