// The colour themes ("themes.json") over the default theme's planks: engine::AssetError
// naming the file and the field for anything unusable, otherwise at least one theme, each
// named, with an id no other theme has.

#include <cstdint>
#include <set>
#include <vector>

#include "fuzz/FuzzAssets.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/FuzzWorkspace.h"
#include "game/themes/ThemeSettings.h"
#include "platform/engine/DesignerAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Kestrow::Pelloran::Themes::Theme;
    using Kestrow::Pelloran::Themes::ThemeSettings;
    fuzz::FuzzWorkspace::WriteAsset("themes.json", fuzz::FuzzAssets::Text(data, size));
    std::vector<Theme> themes;
    try {
        themes = ThemeSettings::Load(fuzz::FuzzWorkspace::Engine(), "themes.json");
    } catch (const engine::AssetError&) {
        return 0;
    }
    FUZZ_CHECK(!themes.empty());
    std::set<int> ids;
    for (const Theme& theme : themes) {
        FUZZ_CHECK(!theme.name.empty() && ids.insert(theme.ID).second);
        FUZZ_CHECK(theme.platformMaterial != nullptr && !theme.stackObjects.empty());
    }
    return 0;
}
