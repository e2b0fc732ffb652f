/*
 * Sorts a theme's chunk templates into lists by platform count, once, in the constructor. The
 * count comes from the Chunk on a temporary inactive copy.
 */
#include "game/level/ChunksData.h"

#include <algorithm>

#include "game/level/Chunk.h"
#include "game/level/LevelTheme.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace Kestrow::Pelloran::Level {

ChunksData::ChunksData(const LevelTheme& theme) : chunks(theme.Chunks()) {
    engine::Engine& world = engine::CurrentEngine();
    for (const std::shared_ptr<const engine::SceneTemplate>& chunkTemplate : chunks) {
        if (!chunkTemplate) {
            continue;
        }
        engine::GameObject& copy = world.InstantiateInactive(*chunkTemplate);
        const Chunk* chunk = copy.GetComponent<Chunk>();
        // A template without a Chunk counts as 0. The size is read before the copy is destroyed.
        const std::size_t size = chunk != nullptr ? chunk->platforms.size() : 0;
        engine::Destroy(copy);
        // Keeps the index below inside the array: 6 uses the last list, 7 is logged and left out
        // of maxSlices too.
        if (size >= kSizes) {
            engine::Log::Warning("Chunk {} of theme \"{}\" holds {} platforms; at most {} fit",
                                 chunkTemplate->name(), theme.Name(), size, kSizes - 1);
            continue;
        }
        chunksBySize[size].push_back(chunkTemplate);
        maxSlices = std::max(maxSlices, static_cast<int>(size));
    }
    // This total includes null and oversized entries.
    engine::Log::Info("Theme \"{}\": {} chunks loaded", theme.Name(), chunks.size());
}

}  // namespace Kestrow::Pelloran::Level
