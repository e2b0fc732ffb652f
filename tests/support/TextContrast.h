#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/render/RgbaImage.h"

namespace engine::render {
class RenderWorld;
}  // namespace engine::render

namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace testsupport {

// How well a text reads on a rendered frame, as a person would judge it: the colour of its
// letters against what touches them. The same frame is drawn three times: as it is, with the
// text's fill in the opposite colour, and without the text. How far each pixel moved between
// the first two tells how much of it the letters cover, which finds the letters and, beside
// them, lets the fill be taken out again to show what lies under it: the text's outline or
// shadow, a pill behind it, or for a bare text the sky or panel it sits on. Ratios are WCAG's:
// relative luminance, 1 to 21.
class TextContrast {
  public:
    // The ratio every text of the game keeps to what is behind it.
    static constexpr float kMinimum = 4.5f;
    // An icon drawn from a font's symbol (a star, a gear, a note) is a picture, not words: it
    // keeps WCAG's ratio for what must be seen without being read.
    static constexpr float kMinimumForIcons = 3.0f;

    struct Reading {
        float ratio = 1.0f;      // what most of the letters' surroundings stand at (see Measure)
        glm::vec3 ink{0.0f};     // the letters' colour as drawn, sRGB 0..1
        glm::vec3 ground{0.0f};  // the typical colour touching them, sRGB 0..1
        int drawnPixels = 0;     // pixels the text changed
        int inkPixels = 0;       // of those, the letters'
        int groundPixels = 0;    // pixels read as touching the letters
        // False when the letters are nowhere near fully drawn: covered by a screen laid over
        // them, or faded; such a text is not meant to be read now and has no ratio.
        bool shown = true;
    };

    // One text of a scene measured there.
    struct Finding {
        std::string what;  // the text's object path and its string
        Reading reading;
        std::string text;  // the string alone
    };

    // The ratio a text of this string keeps: kMinimumForIcons for a lone symbol (one code
    // point beyond ASCII), else kMinimum.
    static float RequiredRatio(std::string_view text);
    // sRGB 0..1 to the WCAG relative luminance, 0..1.
    static float RelativeLuminance(glm::vec3 srgb);
    // The WCAG contrast of two luminances, either order.
    static float Ratio(float luminanceA, float luminanceB);

    // Each channel of `ink` pushed to the far end of its range: the fill's colour on the
    // second frame, at least half the range from the first on every channel.
    static glm::vec3 Opposite(glm::vec3 ink);

    // The frames with the text as it is, without it, and with its fill in Opposite(ink); `ink`
    // is the fill's own colour (sRGB 0..1). None when the text changed no pixel (hidden or
    // empty). The ratio is the one that nine in ten of the pixels touching the letters reach.
    static std::optional<Reading> Measure(const engine::render::RgbaImage& with,
                                          const engine::render::RgbaImage& without,
                                          const engine::render::RgbaImage& opposite, glm::vec3 ink);

    // The world's frame as it stands (the scene does not step), drawn once as it is and then
    // twice more for every text at full strength: each shown text's reading, in the scene's
    // order. Texts that draw nothing, or are covered or faded, are left out.
    static std::vector<Finding> MeasureShownTexts(engine::render::RenderWorld& world);
    // The same for one text; `with` is the frame as it stands, when already drawn.
    static std::optional<Reading> MeasureText(engine::render::RenderWorld& world,
                                              engine::ui::Text& text);
    static std::optional<Reading> MeasureText(engine::render::RenderWorld& world,
                                              engine::ui::Text& text,
                                              const engine::render::RgbaImage& with);

    // sRGB 0..1 to CIE L*a*b* (D65): distances there are differences of colour as seen.
    static glm::vec3 Lab(glm::vec3 srgb);
    // How far apart something stands from what lies behind it, by hue as well as by lightness:
    // over the pixels the two frames differ in (a bar, drawn and left out), the CIE76 colour
    // difference that `share` of them (0..1) reach or beat; about 2 is the least anyone sees
    // and 50 a different colour altogether. None when the frames are the same.
    static std::optional<float> ColourDifference(const engine::render::RgbaImage& with,
                                                 const engine::render::RgbaImage& without,
                                                 float share);

    // "HUD/Score '67' at 3.97:1 (ink #FFFFFF on #8B86C0, 812 of 1432 pixels)", for a failure.
    static std::string Describe(const Finding& finding);

    // The world's frame drawn now and read back; empty when it could not be read.
    static engine::render::RgbaImage Draw(engine::render::RenderWorld& world);
};

}  // namespace testsupport
