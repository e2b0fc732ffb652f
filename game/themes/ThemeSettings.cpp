/*
 * Turns a designer asset into the list of themes the builder picks from by index. Load reads the
 * asset and makes the default theme, which registers the bar templates on the engine, then passes
 * both to FromAsset. FromAsset reads each entry of "themes" over that base and keeps the entries'
 * order. A malformed value ends the load with an exception, so the caller never gets a partial
 * list.
 */
#include "game/themes/ThemeSettings.h"

#include <limits>
#include <set>
#include <string>

#include "game/themes/DesignerColor.h"
#include "game/themes/ThemeBuilder.h"
#include "platform/engine/DesignerAsset.h"

namespace Kestrow::Pelloran::Themes {

namespace {

Theme ReadTheme(const engine::DesignerAsset& entry, const Theme& base) {
    // The copy shares the base's bar templates and platform material by pointer. Neither they nor
    // the skybox are read from the entry, so they stay as the base has them.
    Theme theme = base;
    theme.name = entry.Get<std::string>("name");
    if (theme.name.empty()) {
        entry.Fail("name", "a theme needs a name");
    }
    // A level category's index, which starts at 0. The colours below need no range: a hex
    // channel is 0 to 255 by its form, and reads as 0 to 1.
    theme.ID = entry.GetInRange("ID", engine::Range<int>{0, std::numeric_limits<int>::max()});
    theme.fogColor = ReadDesignerColor(entry, "fogColor");
    theme.Color1 = ReadDesignerColor(entry, "Color1");
    theme.Color2 = ReadDesignerColor(entry, "Color2");
    theme.Color3 = ReadDesignerColor(entry, "Color3");
    theme.PlatformColor1 = ReadDesignerColor(entry, "PlatformColor1");
    theme.PlatformColor2 = ReadDesignerColor(entry, "PlatformColor2");
    theme.pedestalColor = ReadDesignerColor(entry, "pedestalColor");
    theme.scoreCounterColor = ReadDesignerColor(entry, "scoreCounterColor");
    theme.scoreCounterShadowColor = ReadDesignerColor(entry, "scoreCounterShadowColor");
    theme.levelCompleteColor = ReadDesignerColor(entry, "levelCompleteColor");
    theme.levelIncompleteColor = ReadDesignerColor(entry, "levelIncompleteColor");
    return theme;
}

}  // namespace

std::vector<Theme> ThemeSettings::Load(engine::Engine& engine, std::string_view relativePath) {
    const engine::DesignerAsset asset = engine::DesignerAsset::Load(relativePath);
    return FromAsset(asset, ThemeBuilder::DefaultTheme(engine));
}

std::vector<Theme> ThemeSettings::FromAsset(const engine::DesignerAsset& asset, const Theme& base) {
    const std::vector<engine::DesignerAsset> entries = asset.Objects("themes");
    // Without a theme the builder would fall back to an empty one, which has no bar templates to
    // hand out.
    if (entries.empty()) {
        asset.Fail("themes", "the game needs at least one theme");
    }
    std::vector<Theme> themes;
    themes.reserve(entries.size());
    // A theme's id is a character category's: two themes cannot answer to one category.
    std::set<int> ids;
    for (const engine::DesignerAsset& entry : entries) {
        Theme theme = ReadTheme(entry, base);
        // insert reports false for an id already in the set: with ids 0, 1, 0 the third entry is
        // the one that fails.
        if (!ids.insert(theme.ID).second) {
            entry.Fail("ID", "theme id " + std::to_string(theme.ID) + " is used twice");
        }
        themes.push_back(std::move(theme));
    }
    return themes;
}

}  // namespace Kestrow::Pelloran::Themes
