/*
 * Samples the preset curves over the unit interval and checks their ends, their shape and what
 * they return past the end. The plain presets must rise steadily from 0 to 1, while the overshoot
 * must go above 1 and come back.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "framework/animation/AnimationCurves.h"

namespace Kestrow::Framework::Animation {
namespace {

TEST(AnimationCurvesTest, PresetsRunFromZeroToOneWithTheirFeel) {
    struct Case {
        const char* name;
        engine::AnimationCurve curve;
        float atHalf;
    };
    // The value at half time tells the presets apart: 0.75 is 1 - 0.5 squared, 0.25 is 0.5
    // squared. Linear and ease in and out both give 0.5, so this table doesn't separate those two.
    const Case cases[] = {
        {"linear", AnimationCurves::Linear(), 0.5f},
        {"ease out", AnimationCurves::EaseOut(), 0.75f},
        {"ease in", AnimationCurves::EaseIn(), 0.25f},
        {"ease in and out", AnimationCurves::EaseInOut(), 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(c.curve.Evaluate(0.0f), 0.0f);
        EXPECT_NEAR(c.curve.Evaluate(0.5f), c.atHalf, 1e-5f);
        EXPECT_FLOAT_EQ(c.curve.Evaluate(1.0f), 1.0f);
        EXPECT_FLOAT_EQ(c.curve.Evaluate(1.2f), 1.0f) << "held past the end";
        float last = 0.0f;
        for (int i = 1; i <= 100; ++i) {
            const float value = c.curve.Evaluate(static_cast<float>(i) / 100.0f);
            // The small allowance lets rounding dip by a millionth without counting as a fall.
            EXPECT_GE(value, last - 1e-6f) << i;
            last = value;
        }
    }
}

TEST(AnimationCurvesTest, OvershootPeaksThenSettlesAtOne) {
    for (const float peak : {1.1f, 1.3f}) {
        SCOPED_TRACE(peak);
        const engine::AnimationCurve curve = AnimationCurves::Overshoot(peak);
        float highest = 0.0f;
        for (int i = 0; i <= 100; ++i) {
            highest = std::max(highest, curve.Evaluate(static_cast<float>(i) / 100.0f));
        }
        // The highest of 101 samples has to come within 0.0001 of `peak`, so the curve must reach
        // its top at or very near a hundredth.
        EXPECT_NEAR(highest, peak, 1e-4f);
        EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 0.0f);
        EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 1.0f);
    }
}

}  // namespace
}  // namespace Kestrow::Framework::Animation
