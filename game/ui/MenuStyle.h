#pragma once

#include <glm/vec4.hpp>

namespace Kestrow::Pelloran::Themes {
struct Theme;
}  // namespace Kestrow::Pelloran::Themes

namespace Kestrow::Pelloran::UI {

// The look every menu screen shares: one accent colour per theme, cream cards with plum ink,
// a scrim behind modal screens, and the measures of the portrait 1080x1920 reference screen
// (spacing in steps of kUnit, touch targets of at least kMinTouch, text of at least
// kMinText). Colours are straight sRGB 0..1.
//
// Every pair of ink and ground below reads at kMinContrast or better; FromTheme keeps it so
// by deepening the theme's colour until white text on it does.
struct MenuStyle {
    // Reference pixels.
    static constexpr float kUnit = 24.0f;
    static constexpr float kMinTouch = 120.0f;
    static constexpr float kMinText = 36.0f;
    // What a fingertip comfortably hits: six steps.
    static constexpr float kTouch = 144.0f;
    static constexpr float kMargin = 48.0f;
    static constexpr float kCorner = 48.0f;
    static constexpr float kSmallCorner = 24.0f;
    static constexpr float kTextSmall = 36.0f;
    static constexpr float kTextBody = 48.0f;
    static constexpr float kTextButton = 60.0f;
    static constexpr float kTextHeading = 72.0f;
    static constexpr float kTextNumber = 96.0f;
    static constexpr float kTextTitle = 192.0f;
    // Contrast of text to its ground (the ratio of relative luminances, 1..21), and of an
    // icon (a lone symbol) to its ground.
    static constexpr float kMinContrast = 4.5f;
    static constexpr float kMinIconContrast = 3.0f;

    // Seconds: screens come in with an ease-out over about this long and leave faster.
    static constexpr float kInSeconds = 0.3f;
    static constexpr float kOutSeconds = 0.18f;
    // The lip under a raised button's face: the face's colour times this.
    static constexpr float kLipShade = 0.72f;
    // Reference pixels a sliding screen travels.
    static constexpr float kSlideDistance = 240.0f;

    glm::vec4 accent{0.73f, 0.32f, 0.26f, 1.0f};
    // Text and icons on the accent.
    glm::vec4 accentInk{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 panel{0.99f, 0.97f, 0.93f, 1.0f};
    glm::vec4 panelInk{0.23f, 0.14f, 0.31f, 1.0f};
    // Labels beside the values on a card: quieter, still readable.
    glm::vec4 panelInkSoft{0.40f, 0.31f, 0.47f, 1.0f};
    // Second-rank buttons and the off state of a switch.
    glm::vec4 well{0.90f, 0.86f, 0.90f, 1.0f};
    glm::vec4 knob{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 scrim{0.12f, 0.07f, 0.18f, 0.62f};
    // The title and other white text over the sky, outlined in `titleShadow`.
    glm::vec4 titleInk{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 titleShadow{0.30f, 0.16f, 0.38f, 1.0f};
    glm::vec4 gold{0.98f, 0.78f, 0.25f, 1.0f};
    // Stars drawn on the cream cards: amber, deep enough to stand out from them at 3:1.
    glm::vec4 star{0.78f, 0.48f, 0.04f, 1.0f};
    // Pagination dots: a page with levels left, and a finished page.
    glm::vec4 dotIncomplete{0.55f, 0.47f, 0.60f, 1.0f};
    glm::vec4 dotComplete{0.98f, 0.78f, 0.25f, 1.0f};

    // The default look (the dusk theme's).
    static MenuStyle Default();
    // The default look with the theme's accent: its bar shade, deepened until white text on
    // it reads at kMinContrast, and its score shadow as the title's outline.
    static MenuStyle FromTheme(const Themes::Theme& theme);

    // Relative luminance of an sRGB colour (alpha ignored), 0..1.
    static float Luminance(const glm::vec4& colour);
    // 1..21; symmetric.
    static float ContrastRatio(const glm::vec4& a, const glm::vec4& b);
    // `colour` darkened in steps until `ink` on it reads at `ratio` (black at worst).
    static glm::vec4 DeepenForContrast(const glm::vec4& colour, const glm::vec4& ink, float ratio);
    // `over` drawn on an opaque `under` at its own alpha.
    static glm::vec4 Over(const glm::vec4& over, const glm::vec4& under);
};

}  // namespace Kestrow::Pelloran::UI
