/*
 * Checks how a gradient turns a time into a colour, and which keys it refuses. Colour and alpha
 * are separate key lists, each interpolated between its own neighbours and held beyond its ends,
 * and the two results are joined into one vec4. A table of times covers evaluation, while a log
 * capture counts the warnings for keys with NaN or infinite parts.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/render/fx/ColorGradient.h"

namespace fxtest {
namespace {

using engine::render::AlphaKey;
using engine::render::ColorGradient;
using engine::render::ColorKey;

void ExpectColor(glm::vec4 actual, glm::vec4 expected, const std::string& what) {
    for (int channel = 0; channel < 4; ++channel) {
        EXPECT_NEAR(actual[channel], expected[channel], 1e-5f) << what << " channel " << channel;
    }
}

TEST(ColorGradientTest, EvaluatesColourAndAlphaKeysApart) {
    const ColorGradient empty;
    const ColorGradient fade =
        ColorGradient::Between({1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 0.0f});
    // Given out of order; alpha keyed at other times than colour.
    const ColorGradient keyed(
        {ColorKey{{0.0f, 1.0f, 0.0f}, 1.0f}, ColorKey{{1.0f, 1.0f, 1.0f}, 0.0f},
         ColorKey{{0.0f, 0.0f, 0.0f}, 0.5f}},
        {AlphaKey{0.5f, 0.2f}, AlphaKey{1.0f, 0.8f}});
    const ColorGradient constant = ColorGradient::Constant({0.2f, 0.4f, 0.6f, 0.8f});

    // Holds pointers, so the gradients above must outlive the table.
    struct Case {
        std::string name;
        const ColorGradient* gradient;
        float time;
        glm::vec4 expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // At 0.25 the keyed gradient is halfway from white to black, but its alpha runs from 0.5 at
    // time 0.2 to 1.0 at time 0.8, so it is only 0.05 / 0.6 = 1/12 of the way, giving 0.5 + 0.5 /
    // 12.
    const Case cases[] = {
        {"no keys is opaque white", &empty, 0.3f, {1.0f, 1.0f, 1.0f, 1.0f}},
        {"start", &fade, 0.0f, {1.0f, 0.0f, 0.0f, 1.0f}},
        {"middle", &fade, 0.5f, {0.5f, 0.0f, 0.5f, 0.5f}},
        {"end", &fade, 1.0f, {0.0f, 0.0f, 1.0f, 0.0f}},
        {"held before the first key", &fade, -2.0f, {1.0f, 0.0f, 0.0f, 1.0f}},
        {"held after the last key", &fade, 7.0f, {0.0f, 0.0f, 1.0f, 0.0f}},
        {"NaN reads as 0", &fade, nan, {1.0f, 0.0f, 0.0f, 1.0f}},
        {"sorted keys, first segment", &keyed, 0.25f, {0.5f, 0.5f, 0.5f, 0.5f + 0.5f / 12.0f}},
        {"sorted keys, second segment",
         &keyed,
         0.75f,
         {0.0f, 0.5f, 0.0f, 0.5f + 0.5f * 0.55f / 0.6f}},
        {"alpha held past its last key", &keyed, 0.9f, {0.0f, 0.8f, 0.0f, 1.0f}},
        {"one key everywhere", &constant, 0.7f, {0.2f, 0.4f, 0.6f, 0.8f}},
    };
    for (const Case& c : cases) {
        ExpectColor(c.gradient->Evaluate(c.time), c.expected, c.name);
    }
}

TEST(ColorGradientTest, DropsKeysThatAreNotNumbersWithAWarning) {
    engine::LogCapture capture;
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const ColorGradient gradient(
        {ColorKey{{1.0f, 0.0f, 0.0f}, 0.0f}, ColorKey{{nan, 0.0f, 0.0f}, 0.5f},
         ColorKey{{0.0f, 1.0f, 0.0f}, inf}},
        {AlphaKey{nan, 0.0f}, AlphaKey{0.25f, 1.0f}});
    EXPECT_EQ(gradient.colorKeys().size(), 1u);
    EXPECT_EQ(gradient.alphaKeys().size(), 1u);
    // One key is left in each list and holds at every time: red from the first, alpha 0.25 from
    // the second.
    ExpectColor(gradient.Evaluate(0.5f), {1.0f, 0.0f, 0.0f, 0.25f}, "the keys that were kept");
    // Three keys are dropped but two warnings expected, one per list that lost keys and not one
    // per key.
    EXPECT_EQ(capture.Count("ColorGradient", engine::LogLevel::Warning), 2u);
}

}  // namespace
}  // namespace fxtest
