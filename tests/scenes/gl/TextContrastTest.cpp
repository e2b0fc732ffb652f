// The contrast reader held to frames drawn by hand, where the right answer is known: a block
// of "letter" with an anti-aliased edge, composited the way the renderer blends, on a plain
// ground, with or without an outline, a drop shadow or a dimming screen over it.

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TextContrast.h"

namespace testsupport {
namespace {

using engine::render::RgbaImage;

constexpr int kWidth = 48;
constexpr int kHeight = 32;
// The letter: a bar of ink with a one-pixel edge half covered around it.
constexpr int kLeft = 12;
constexpr int kRight = 36;
constexpr int kTop = 10;
constexpr int kBottom = 20;

const glm::vec3 kWhite{1.0f, 1.0f, 1.0f};
const glm::vec3 kSkyBlue{0.47f, 0.49f, 0.75f};
const glm::vec3 kPaleSky{0.85f, 0.88f, 0.95f};
const glm::vec3 kPlum{0.20f, 0.12f, 0.30f};

struct Look {
    glm::vec3 ground{0.0f};
    std::optional<glm::vec3> outline;  // two pixels all round
    std::optional<glm::vec3> shadow;   // the letter again, three pixels lower
    float scrim = 0.0f;                // black laid over everything at this opacity
};

Look Plain(glm::vec3 ground) {
    Look look;
    look.ground = ground;
    return look;
}

Look Outlined(glm::vec3 ground, glm::vec3 outline) {
    Look look = Plain(ground);
    look.outline = outline;
    return look;
}

Look Shadowed(glm::vec3 ground, glm::vec3 shadow) {
    Look look = Plain(ground);
    look.shadow = shadow;
    return look;
}

// How far outside the letter's box (x, y) lies, in whole pixels (0 inside).
int Outside(int x, int y, int shiftY = 0) {
    const int dx = x < kLeft ? kLeft - x : (x >= kRight ? x - kRight + 1 : 0);
    const int dy = y < kTop + shiftY ? kTop + shiftY - y
                                     : (y >= kBottom + shiftY ? y - kBottom - shiftY + 1 : 0);
    return std::max(dx, dy);
}

float Coverage(int outside) {
    return outside == 0 ? 1.0f : (outside == 1 ? 0.5f : 0.0f);
}

glm::vec3 Over(glm::vec3 top, glm::vec3 under, float alpha) {
    return top * alpha + under * (1.0f - alpha);
}

// The frame as the renderer would leave it: ground, shadow, outline, then the fill in `fill`
// (none: the text hidden), then the scrim.
RgbaImage Draw(const Look& look, std::optional<glm::vec3> fill) {
    RgbaImage image;
    image.width = kWidth;
    image.height = kHeight;
    image.pixels.resize(static_cast<std::size_t>(kWidth * kHeight * 4));
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            glm::vec3 colour = look.ground;
            if (fill) {
                if (look.shadow) {
                    colour = Over(*look.shadow, colour, Coverage(Outside(x, y, 3)));
                }
                if (look.outline && Outside(x, y) <= 2) {
                    colour = *look.outline;
                }
                colour = Over(*fill, colour, Coverage(Outside(x, y)));
            }
            colour = Over(glm::vec3(0.0f), colour, look.scrim);
            const std::size_t at = static_cast<std::size_t>((y * kWidth + x) * 4);
            for (int c = 0; c < 3; ++c) {
                image.pixels[at + static_cast<std::size_t>(c)] =
                    static_cast<std::uint8_t>(std::lround(colour[c] * 255.0f));
            }
            image.pixels[at + 3] = 255;
        }
    }
    return image;
}

std::optional<TextContrast::Reading> Read(const Look& look, glm::vec3 ink) {
    return TextContrast::Measure(Draw(look, ink), Draw(look, std::nullopt),
                                 Draw(look, TextContrast::Opposite(ink)), ink);
}

float Expected(glm::vec3 a, glm::vec3 b) {
    return TextContrast::Ratio(TextContrast::RelativeLuminance(a),
                               TextContrast::RelativeLuminance(b));
}

TEST(TextContrastTest, RatiosAreWcags) {
    struct Case {
        glm::vec3 a;
        glm::vec3 b;
        float ratio;
    };
    const std::vector<Case> cases{
        {kWhite, glm::vec3(0.0f), 21.0f},
        {glm::vec3(0.0f), kWhite, 21.0f},
        {kWhite, kWhite, 1.0f},
        // Mid grey (sRGB 0.5 is linear 0.214) against white and black.
        {glm::vec3(0.5f), kWhite, 3.98f},
        {glm::vec3(0.5f), glm::vec3(0.0f), 5.28f},
    };
    for (const Case& tried : cases) {
        EXPECT_NEAR(Expected(tried.a, tried.b), tried.ratio, 0.02f);
    }
}

// The reading is what touches the letters, whatever the letters' blended edge would suggest.
TEST(TextContrastTest, ALetterIsReadAgainstWhatTouchesIt) {
    struct Case {
        const char* name;
        Look look;
        glm::vec3 ink;
        float ratio;
    };
    const std::vector<Case> cases{
        {"bare white on a mid sky", Plain(kSkyBlue), kWhite, Expected(kWhite, kSkyBlue)},
        {"dark ink on a pale sky", Plain(kPaleSky), kPlum, Expected(kPlum, kPaleSky)},
        {"an outline stands between the letter and a pale sky", Outlined(kPaleSky, kPlum), kWhite,
         Expected(kWhite, kPlum)},
        // The shadow falls below; above and beside the letter the pale sky still touches it.
        {"a drop shadow alone does not carry the letter", Shadowed(kPaleSky, kPlum), kWhite,
         Expected(kWhite, kPaleSky)},
    };
    for (const Case& tried : cases) {
        SCOPED_TRACE(tried.name);
        const std::optional<TextContrast::Reading> reading = Read(tried.look, tried.ink);
        ASSERT_TRUE(reading.has_value());
        EXPECT_TRUE(reading->shown);
        // To within the 8-bit channels' rounding, which near black moves the ratio most.
        EXPECT_NEAR(reading->ratio, tried.ratio, tried.ratio * 0.02f);
        EXPECT_EQ(reading->inkPixels, (kRight - kLeft) * (kBottom - kTop));
        EXPECT_GT(reading->groundPixels, 0);
    }
}

TEST(TextContrastTest, ALetterUnderADimmingScreenIsNotShown) {
    Look dimmed = Plain(kSkyBlue);
    dimmed.scrim = 0.6f;
    const std::optional<TextContrast::Reading> reading = Read(dimmed, kWhite);
    ASSERT_TRUE(reading.has_value());
    EXPECT_FALSE(reading->shown);
}

TEST(TextContrastTest, ATextThatChangedNothingHasNoReading) {
    const RgbaImage plain = Draw(Plain(kSkyBlue), std::nullopt);
    EXPECT_FALSE(TextContrast::Measure(plain, plain, plain, kWhite).has_value());
    EXPECT_FALSE(TextContrast::Measure(RgbaImage{}, plain, plain, kWhite).has_value());
}

TEST(TextContrastTest, TheOppositeOfAnInkIsHalfTheRangeAwayOnEveryChannel) {
    for (const glm::vec3 ink : {kWhite, kPlum, kSkyBlue, glm::vec3(0.5f, 0.51f, 0.0f)}) {
        const glm::vec3 away = TextContrast::Opposite(ink);
        for (int c = 0; c < 3; ++c) {
            EXPECT_GE(std::abs(away[c] - ink[c]), 0.49f);
        }
    }
}

// A thing apart from its ground by hue reads apart even at one lightness; a shade of the
// ground does not.
TEST(TextContrastTest, ColourDifferenceSeesHueAsWellAsLightness) {
    struct Case {
        const char* name;
        glm::vec3 thing;
        glm::vec3 ground;
        float least;
        float most;
    };
    const std::vector<Case> cases{
        {"coral on teal", {0.93f, 0.45f, 0.36f}, {0.20f, 0.55f, 0.60f}, 50.0f, 120.0f},
        {"a shade of plum on plum", {0.36f, 0.29f, 0.60f}, {0.29f, 0.13f, 0.35f}, 10.0f, 30.0f},
        {"white on black", kWhite, glm::vec3(0.0f), 99.0f, 101.0f},
    };
    for (const Case& tried : cases) {
        SCOPED_TRACE(tried.name);
        const RgbaImage with = Draw(Plain(tried.ground), tried.thing);
        const RgbaImage without = Draw(Plain(tried.ground), std::nullopt);
        const std::optional<float> difference =
            TextContrast::ColourDifference(with, without, 0.75f);
        ASSERT_TRUE(difference.has_value());
        EXPECT_GE(*difference, tried.least);
        EXPECT_LE(*difference, tried.most);
    }
    const RgbaImage plain = Draw(Plain(kPlum), std::nullopt);
    EXPECT_FALSE(TextContrast::ColourDifference(plain, plain, 0.75f).has_value());
}

TEST(TextContrastTest, ALoneSymbolIsHeldToTheIconsRatioAndWordsToTheTexts) {
    struct Case {
        const char* text;
        float ratio;
    };
    const std::vector<Case> cases{
        {"\u2605", TextContrast::kMinimumForIcons},  // a star
        {"\u2699", TextContrast::kMinimumForIcons},  // a gear
        {"Play", TextContrast::kMinimum},
        {"7", TextContrast::kMinimum},
        {"+3", TextContrast::kMinimum},
        {"\u00dcber", TextContrast::kMinimum},  // a word that starts beyond ASCII
        {"\u2605 12", TextContrast::kMinimum},
    };
    for (const Case& tried : cases) {
        EXPECT_EQ(TextContrast::RequiredRatio(tried.text), tried.ratio) << tried.text;
    }
}

TEST(TextContrastTest, AFailureNamesTheTextItsRatioAndItsColours) {
    TextContrast::Finding finding{"HUD/Score '67'", {}, "67"};
    finding.reading.ratio = 3.97f;
    finding.reading.ink = kWhite;
    finding.reading.ground = {0.0f, 0.0f, 1.0f};
    finding.reading.inkPixels = 10;
    finding.reading.drawnPixels = 20;
    const std::string line = TextContrast::Describe(finding);
    for (const char* part : {"HUD/Score '67'", "3.97:1", "#FFFFFF", "#0000FF"}) {
        EXPECT_NE(line.find(part), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace testsupport
