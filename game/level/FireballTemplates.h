#pragma once

#include <string_view>

namespace engine {
class DesignerAsset;
class Engine;
}  // namespace engine

namespace Kestrow::Pelloran::Level {

struct LevelSettings;

// The two templates of Fireball levels, built from their colours in the level settings:
// the fireball itself, a bar in flames with the tower's own shape (so it sweeps the same
// space a bar does), and the flames it leaves on a character it hits.
class FireballTemplates {
  public:
    static constexpr std::string_view kFireballName = "Fireball";
    static constexpr std::string_view kFireParticlesName = "FireParticles";

    // Reads "hotColor", "coreColor" and "flameColor" from `look` (engine::AssetError naming
    // the field when one is malformed), registers both templates and sets them on `settings`.
    static void Register(engine::Engine& engine, const engine::DesignerAsset& look,
                         LevelSettings& settings);
};

}  // namespace Kestrow::Pelloran::Level
