/*
 * Rebuilds a category page when it starts: old children are marked for destruction, then one tile
 * is made per level and given its ids through Init.
 */
#include "game/ui/LevelSelectTileGenerator.h"

#include "game/level/LevelManager.h"
#include "game/ui/LevelSelectTile.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace Kestrow::Pelloran::UI {

void LevelSelectTileGenerator::Start() {
    // Destruction waits for the end of the frame, so the list holds still meanwhile.
    for (const std::unique_ptr<engine::GameObject>& child : gameObject().children()) {
        engine::Destroy(*child);
    }
    // The old children are already on their way out here, so a page without a template ends up
    // empty.
    if (tilePrefab == nullptr) {
        engine::Log::Warning("Level tiles of category {} have no template", categoryID);
        return;
    }
    const Level::LevelManager* manager = Level::LevelManager::instance.get();
    // No manager means no tiles. A count of 12 makes tiles for levels 0 to 11.
    const int levels = manager != nullptr ? manager->CategoryGetLevelCount(categoryID) : 0;
    for (int level = 0; level < levels; ++level) {
        engine::GameObject& tile = engine::Instantiate(*tilePrefab, &gameObject());
        tile.transform().SetLocalScale(glm::vec3(1.0f));
        tile.transform().SetLocalPosition(glm::vec3(0.0f));
        if (LevelSelectTile* made = tile.GetComponentInChildren<LevelSelectTile>(true)) {
            made->Init(categoryID, level);
        }
    }
}

}  // namespace Kestrow::Pelloran::UI
