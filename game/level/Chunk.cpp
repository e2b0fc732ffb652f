/*
 * Rebuilds a stacked preview of the chunk's templates under its own object, destroying the last
 * preview first.
 */
#include "game/level/Chunk.h"

#include "game/level/BarGeometry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

namespace Kestrow::Pelloran::Level {

void Chunk::visualize() {
    for (const engine::Ref<engine::GameObject>& old : generatedPlatforms) {
        engine::Destroy(old.get());
    }
    generatedPlatforms.clear();
    for (std::size_t i = 0; i < platforms.size(); ++i) {
        // An empty slot is skipped but keeps its level: with slot 1 empty, slot 2 still sits at
        // 2.5.
        if (!platforms[i]) {
            continue;
        }
        engine::GameObject& preview = engine::Instantiate(*platforms[i], &gameObject());
        const float middle = (static_cast<float>(i) + 0.5f) * BarGeometry::kLevelHeight;
        preview.transform().SetLocalPosition({0.0f, middle, 0.0f});
        // glm takes w first, so this is the identity rotation.
        preview.transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        generatedPlatforms.emplace_back(&preview);
    }
}

}  // namespace Kestrow::Pelloran::Level
