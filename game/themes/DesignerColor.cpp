/*
 * Reads colours written as hex text in designer assets into float channels from 0 to 1.
 * ParseHexColor answers bad text with nullopt, while ReadDesignerColor turns that into an asset
 * error naming the field.
 */
#include "game/themes/DesignerColor.h"

#include <charconv>
#include <string>

#include "platform/engine/DesignerAsset.h"

namespace Kestrow::Pelloran::Themes {

namespace {

constexpr std::size_t kRgbDigits = 6;
constexpr std::size_t kRgbaDigits = 8;
constexpr float kChannelMax = 255.0f;

// from_chars stops at the first character that is not a hex digit and still reports success for
// "1G", so the end position is checked as well.
std::optional<float> Channel(std::string_view digits) {
    unsigned value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (error != std::errc{} || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return static_cast<float>(value) / kChannelMax;
}

}  // namespace

std::optional<glm::vec4> ParseHexColor(std::string_view text) {
    if (text.empty() || text.front() != '#') {
        return std::nullopt;
    }
    const std::string_view digits = text.substr(1);
    if (digits.size() != kRgbDigits && digits.size() != kRgbaDigits) {
        return std::nullopt;
    }
    // Starting from all ones gives six-digit texts their alpha of 1. "#80FF00" becomes 128/255
    // (about 0.502), 1, 0 and the untouched 1.
    glm::vec4 color{1.0f};
    for (std::size_t i = 0; i * 2 < digits.size(); ++i) {
        const std::string_view pair = digits.substr(i * 2, 2);
        const std::optional<float> channel = Channel(pair);
        if (!channel) {
            return std::nullopt;
        }
        color[static_cast<glm::length_t>(i)] = *channel;
    }
    return color;
}

glm::vec4 ReadDesignerColor(const engine::DesignerAsset& asset, std::string_view field) {
    const std::string text = asset.Get<std::string>(field);
    const std::optional<glm::vec4> color = ParseHexColor(text);
    if (!color) {
        // Fail has to throw: `color` is empty here and is dereferenced just below.
        asset.Fail(field, "'" + text + "' is not a colour (#RRGGBB or #RRGGBBAA)");
    }
    return *color;
}

}  // namespace Kestrow::Pelloran::Themes
