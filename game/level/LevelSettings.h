#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "game/level/GameMode.h"
#include "game/level/LevelCategory.h"
#include "platform/engine/SceneTemplate.h"

namespace engine {
class DesignerAsset;
class Engine;
}  // namespace engine

namespace Kestrow::Pelloran::Level {

// The preset levels (designer data, "levels.json"): the categories in the order the level
// select shows them, the clocks of the slowed and hurried modes and the fireball's templates.
// Shared read-only once loaded.
struct LevelSettings {
    using LevelCategory = Kestrow::Pelloran::Level::LevelCategory;

    std::vector<LevelCategory> LevelCategories;
    float slowTimeScale = 0.5f;  // engine time scale of SlowMotion levels
    float fastTimeScale = 1.5f;  // engine time scale of HighSpeed levels
    // The sweeping bar of Fireball levels.
    std::shared_ptr<const engine::SceneTemplate> fireball;
    // The flames a fireball leaves on the character it hits.
    std::shared_ptr<const engine::SceneTemplate> fireParticles;

    // Reads the asset and registers the fireball's templates on `engine`. Throws
    // engine::AssetError naming the file and the field of the first malformed value.
    static std::shared_ptr<const LevelSettings> Load(engine::Engine& engine,
                                                     std::string_view relativePath);
    // The categories and clocks of an asset already read; no templates.
    static std::shared_ptr<LevelSettings> FromAsset(const engine::DesignerAsset& asset);
};

}  // namespace Kestrow::Pelloran::Level
