/*
 * Builds the menu palette from a theme and holds the colour arithmetic behind it. FromTheme starts
 * from the default values, darkens the accent through DeepenForContrast and takes the theme's
 * outline only if it passes ContrastRatio. Those checks rest on Luminance, which weighs channels
 * made linear first.
 */
#include "game/ui/MenuStyle.h"

#include <algorithm>
#include <cmath>

#include <glm/vec3.hpp>

#include "game/themes/Theme.h"

namespace Kestrow::Pelloran::UI {
namespace {

// The sRGB transfer curve's linear toe and its knee.
constexpr float kToeSlope = 12.92f;
constexpr float kKnee = 0.04045f;
constexpr float kCurveOffset = 0.055f;
constexpr float kCurveGamma = 2.4f;
// Luminance weights of red, green and blue.
constexpr glm::vec3 kWeights{0.2126f, 0.7152f, 0.0722f};
// Keeps the ratio finite for black on black.
constexpr float kFlare = 0.05f;
// Each deepening step keeps this much of the colour; the last of them reaches near black.
constexpr float kDeepenStep = 0.97f;
constexpr int kDeepenSteps = 120;

// Clamping keeps the power's base positive. A channel of 0.5 comes out near 0.21.
float Linear(float channel) {
    const float c = std::clamp(channel, 0.0f, 1.0f);
    return c <= kKnee ? c / kToeSlope
                      : std::pow((c + kCurveOffset) / (1.0f + kCurveOffset), kCurveGamma);
}

}  // namespace

MenuStyle MenuStyle::Default() {
    return MenuStyle{};
}

MenuStyle MenuStyle::FromTheme(const Themes::Theme& theme) {
    MenuStyle style;
    // Against white ink, whose luminance is 1, a ratio of 4.5 needs an accent luminance of at most
    // 1.05 / 4.5 - 0.05, about 0.183.
    style.accent = DeepenForContrast(theme.PlatformColor2, style.accentInk, kMinContrast);
    style.accent.a = 1.0f;
    glm::vec4 outline = theme.scoreCounterShadowColor;
    outline.a = 1.0f;
    // An outline too close to the title ink is dropped, leaving the default shadow.
    if (ContrastRatio(style.titleInk, outline) >= kMinContrast) {
        style.titleShadow = outline;
    }
    return style;
}

float MenuStyle::Luminance(const glm::vec4& colour) {
    return kWeights.r * Linear(colour.r) + kWeights.g * Linear(colour.g) +
           kWeights.b * Linear(colour.b);
}

float MenuStyle::ContrastRatio(const glm::vec4& a, const glm::vec4& b) {
    const float la = Luminance(a);
    const float lb = Luminance(b);
    return (std::max(la, lb) + kFlare) / (std::min(la, lb) + kFlare);
}

// Suits an ink lighter than the colour, since darkening then widens the contrast. Scaling the
// channels equally keeps their proportions, and alpha is untouched.
glm::vec4 MenuStyle::DeepenForContrast(const glm::vec4& colour, const glm::vec4& ink, float ratio) {
    glm::vec4 deepened = colour;
    for (int step = 0; step < kDeepenSteps && ContrastRatio(deepened, ink) < ratio; ++step) {
        deepened.r *= kDeepenStep;
        deepened.g *= kDeepenStep;
        deepened.b *= kDeepenStep;
    }
    return deepened;
}

glm::vec4 MenuStyle::Over(const glm::vec4& over, const glm::vec4& under) {
    const float a = std::clamp(over.a, 0.0f, 1.0f);
    return {over.r * a + under.r * (1.0f - a), over.g * a + under.g * (1.0f - a),
            over.b * a + under.b * (1.0f - a), 1.0f};
}

}  // namespace Kestrow::Pelloran::UI
