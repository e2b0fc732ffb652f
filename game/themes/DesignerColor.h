#pragma once

#include <optional>
#include <string_view>

#include <glm/vec4.hpp>

namespace engine {
class DesignerAsset;
}

namespace Kestrow::Pelloran::Themes {

// Colours in designer assets are sRGB hex texts, "#RRGGBB" or "#RRGGBBAA" (alpha 1 when
// left out), so a palette can be read and picked like any other.
std::optional<glm::vec4> ParseHexColor(std::string_view text);

// The colour in `field`; engine::AssetError naming the file and field when it is missing
// or not such a text.
glm::vec4 ReadDesignerColor(const engine::DesignerAsset& asset, std::string_view field);

}  // namespace Kestrow::Pelloran::Themes
