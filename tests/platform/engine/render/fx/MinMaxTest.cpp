/*
 * Checks values that are either a constant or a random pick between two ends. Each case draws many
 * times from a stream with a fixed seed, so results repeat from run to run. Constants must leave
 * the stream untouched, which keeps later draws from shifting.
 */
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "platform/engine/render/fx/MinMax.h"

namespace fxtest {
namespace {

using engine::render::MinMaxColor;
using engine::render::MinMaxFloat;

constexpr int kDraws = 2000;

TEST(MinMaxTest, ConstantsDrawNothingAndRangesStayBetweenTheirEnds) {
    struct Case {
        MinMaxFloat value;
        float low;
        float high;
        float largest;
    };
    const Case cases[] = {
        {2.5f, 2.5f, 2.5f, 2.5f},
        {MinMaxFloat::Between(1.0f, 3.0f), 1.0f, 3.0f, 3.0f},
        {MinMaxFloat::Between(3.0f, 1.0f), 1.0f, 3.0f, 3.0f},
        {MinMaxFloat::Between(-1.0f, -1.0f), -1.0f, -1.0f, -1.0f},
    };
    for (const Case& c : cases) {
        engine::RandomStream stream(11);
        const engine::RandomStream::State before = stream.state();
        // Both start at the opposite end, so the first draw already replaces them or equals them.
        float seenLow = c.high;
        float seenHigh = c.low;
        for (int i = 0; i < kDraws; ++i) {
            const float drawn = c.value.Pick(stream);
            ASSERT_GE(drawn, c.low);
            ASSERT_LE(drawn, c.high);
            seenLow = std::min(seenLow, drawn);
            seenHigh = std::max(seenHigh, drawn);
        }
        EXPECT_FLOAT_EQ(c.value.Largest(), c.largest);
        if (!c.value.random) {
            EXPECT_EQ(stream.state().words, before.words) << "a constant draws nothing";
        } else {
            // Uniform: the draws reach close to both ends.
            EXPECT_LT(seenLow - c.low, (c.high - c.low) * 0.01f + 1e-6f);
            // For 1 to 3 the slack is 0.02. The added 1e-6 lets a range of zero width pass the
            // strict comparison.
            EXPECT_LT(c.high - seenHigh, (c.high - c.low) * 0.01f + 1e-6f);
        }
    }
}

TEST(MinMaxTest, RandomColoursLieOnTheLineBetweenTheEnds) {
    const glm::vec4 from{1.0f, 0.0f, 0.0f, 1.0f};
    const glm::vec4 to{0.0f, 0.5f, 1.0f, 0.0f};
    const MinMaxColor value = MinMaxColor::Between(from, to);
    engine::RandomStream stream(3);
    for (int i = 0; i < kDraws; ++i) {
        const glm::vec4 drawn = value.Pick(stream);
        // One draw must drive all four channels: blue 0.25 requires (0.75, 0.125, 0.25, 0.75).
        // Separate draws per channel would leave the line.
        const float t = drawn.b;  // blue runs 0..1 along the line
        ASSERT_GE(t, 0.0f);
        ASSERT_LE(t, 1.0f);
        ASSERT_LT(glm::distance(drawn, glm::mix(from, to, t)), 1e-5f);
    }
    const MinMaxColor constant = glm::vec4(0.25f);
    EXPECT_EQ(constant.Pick(stream), glm::vec4(0.25f));
}

}  // namespace
}  // namespace fxtest
