/*
 * Converts colours between RGBA and hue, saturation and brightness in both directions from one
 * table, then checks that hue is cyclic. Hue is a share of a full turn, so red is 0, green 1/3 and
 * blue 2/3.
 */
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include "framework/animation/HSBColor.h"

namespace Kestrow::Framework::Animation {
namespace {

void ExpectColorNear(const glm::vec4& actual, const glm::vec4& expected) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "component " << i;
    }
}

TEST(HSBColorTest, ConvertsTheWheelBothWays) {
    struct Case {
        glm::vec4 rgba;
        HSBColor hsb;
    };
    // For (0.8, 0.4, 0.2) the largest channel gives brightness 0.8, the spread of 0.6 over 0.8
    // gives saturation 0.75, and (0.4 - 0.2) / 0.6 / 6 gives hue 1/18. Grey and black have no hue
    // and must come out as 0, black with saturation 0 as well.
    const Case cases[] = {
        {{1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 1.0f, 1.0f}},
        {{1.0f, 1.0f, 0.0f, 0.5f}, {1.0f / 6.0f, 1.0f, 1.0f, 0.5f}},
        {{0.0f, 1.0f, 0.0f, 1.0f}, {1.0f / 3.0f, 1.0f, 1.0f, 1.0f}},
        {{0.0f, 0.5f, 0.5f, 1.0f}, {0.5f, 1.0f, 0.5f, 1.0f}},
        {{0.0f, 0.0f, 1.0f, 0.0f}, {2.0f / 3.0f, 1.0f, 1.0f, 0.0f}},
        {{1.0f, 0.0f, 1.0f, 1.0f}, {5.0f / 6.0f, 1.0f, 1.0f, 1.0f}},
        {{0.5f, 0.5f, 0.5f, 1.0f}, {0.0f, 0.0f, 0.5f, 1.0f}},
        {{0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}},
        {{0.8f, 0.4f, 0.2f, 1.0f}, {1.0f / 18.0f, 0.75f, 0.8f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.rgba.r) + "," + testing::PrintToString(c.rgba.g) +
                     "," + testing::PrintToString(c.rgba.b));
        const HSBColor hsb = HSBColor::FromColor(c.rgba);
        EXPECT_NEAR(hsb.h, c.hsb.h, 1e-5f);
        EXPECT_NEAR(hsb.s, c.hsb.s, 1e-5f);
        EXPECT_NEAR(hsb.b, c.hsb.b, 1e-5f);
        // Alpha is carried through without arithmetic, so it must match exactly.
        EXPECT_EQ(hsb.a, c.hsb.a);
        ExpectColorNear(HSBColor::ToColor(c.hsb), c.rgba);
    }
}

TEST(HSBColorTest, HueOutsideTheWheelWrapsRound) {
    const float hues[] = {0.25f, 0.7f, 0.0f};
    for (const float hue : hues) {
        SCOPED_TRACE(hue);
        const glm::vec4 inside = HSBColor(hue, 1.0f, 1.0f).ToColor();
        // A hue of 0.25 is tried as 1.25 and as -0.75, so both directions of wrapping are covered.
        ExpectColorNear(HSBColor(hue + 1.0f, 1.0f, 1.0f).ToColor(), inside);
        ExpectColorNear(HSBColor(hue - 1.0f, 1.0f, 1.0f).ToColor(), inside);
    }
    // A full turn lands on red again, the edge where a hue of exactly 1 must act as 0.
    ExpectColorNear(HSBColor(1.0f, 1.0f, 1.0f).ToColor(), {1.0f, 0.0f, 0.0f, 1.0f});
}

}  // namespace
}  // namespace Kestrow::Framework::Animation
