#pragma once

#include <string_view>
#include <vector>

#include "game/themes/Theme.h"

namespace engine {
class DesignerAsset;
class Engine;
}  // namespace engine

namespace Kestrow::Pelloran::Themes {

// The game's themes (designer data, "themes.json"), in the order of the builder's indices.
//
// Every theme builds its tower from the default theme's planks: the bar templates and their
// one material are shared, and the builder recolours that material when the theme changes,
// so a theme is a palette and costs no templates of its own.
class ThemeSettings {
  public:
    // Throws engine::AssetError naming the file and the field of the first malformed value.
    static std::vector<Theme> Load(engine::Engine& engine, std::string_view relativePath);
    // The themes of an asset already read, over `base` (its templates and materials).
    static std::vector<Theme> FromAsset(const engine::DesignerAsset& asset, const Theme& base);
};

}  // namespace Kestrow::Pelloran::Themes
