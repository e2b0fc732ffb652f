// The preset levels ("levels.json") as the game scene loads them, fireball templates
// included: engine::AssetError naming the file and the field for anything unusable,
// otherwise positive clocks and no category without levels.

#include <cstdint>
#include <memory>

#include "fuzz/FuzzAssets.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/FuzzWorkspace.h"
#include "game/level/LevelSettings.h"
#include "platform/engine/DesignerAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Kestrow::Pelloran::Level::LevelSettings;
    fuzz::FuzzWorkspace::WriteAsset("levels.json", fuzz::FuzzAssets::Text(data, size));
    std::shared_ptr<const LevelSettings> settings;
    try {
        settings = LevelSettings::Load(fuzz::FuzzWorkspace::Engine(), "levels.json");
    } catch (const engine::AssetError&) {
        return 0;
    }
    FUZZ_CHECK(settings->slowTimeScale > 0.0F && settings->fastTimeScale > 0.0F);
    FUZZ_CHECK(settings->fireball != nullptr && settings->fireParticles != nullptr);
    for (const LevelSettings::LevelCategory& category : settings->LevelCategories) {
        FUZZ_CHECK(!category.Levels.empty());
    }
    return 0;
}
