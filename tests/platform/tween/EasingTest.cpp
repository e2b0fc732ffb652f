/*
 * Easing shapes are compared with hand-worked values and with their shared end points, and the
 * lookup from name to ease is tested in both directions. The loops cast the numbers from 0 up to
 * kCount to Ease, so they reach every shape only while the enumerators run from zero without gaps.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/tween/Easing.h"

namespace {

using tween::Ease;
using tween::Easing;

constexpr float kTolerance = 1e-5f;

struct EasedPoint {
    Ease ease;
    float progress;
    float expected;
};

// Closed forms of the shapes at a few telling points, worked out by hand.
const EasedPoint kEasedPoints[] = {
    {Ease::linear, 0.25f, 0.25f},
    {Ease::quadraticIn, 0.5f, 0.25f},
    {Ease::quadraticOut, 0.5f, 0.75f},
    {Ease::quadraticInOut, 0.25f, 0.125f},
    {Ease::quadraticInOut, 0.75f, 0.875f},
    {Ease::cubicIn, 0.5f, 0.125f},
    {Ease::cubicOut, 0.5f, 0.875f},
    {Ease::quarticIn, 0.5f, 0.0625f},
    {Ease::quinticIn, 0.5f, 0.03125f},
    {Ease::sinusoidalInOut, 0.5f, 0.5f},
    {Ease::sinusoidalIn, 0.5f, 1.0f - std::cos(static_cast<float>(M_PI) / 4.0f)},
    {Ease::exponentialOut, 0.5f, 1.0f - std::pow(2.0f, -5.0f)},
    {Ease::circularOut, 0.5f, std::sqrt(0.75f)},
    {Ease::bounceOut, 0.5f, 7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f},
    // Back overshoots: it goes below the start before it heads for the end.
    {Ease::backIn, 0.2f, 0.04f * (2.70158f * 0.2f - 1.70158f)},
};

TEST(EasingTest, ShapesMatchTheirClosedForms) {
    for (const EasedPoint& point : kEasedPoints) {
        SCOPED_TRACE(std::string(Easing::Name(point.ease)) + " at " +
                     std::to_string(point.progress));
        // For example quadraticInOut at 0.25 is 2 * 0.25 * 0.25 = 0.125, and bounceOut at 0.5
        // comes to 0.015625 + 0.75 = 0.765625.
        EXPECT_NEAR(Easing::Evaluate(point.ease, point.progress), point.expected, kTolerance);
    }
}

TEST(EasingTest, EveryShapeStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i < Easing::kCount; ++i) {
        const auto ease = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(Easing::Name(ease)));
        // The tolerance is wider than elsewhere because a plain exponential curve misses its end
        // by 2^-10, about 0.00098.
        EXPECT_NEAR(Easing::Evaluate(ease, 0.0f), 0.0f, 1e-3f);
        EXPECT_NEAR(Easing::Evaluate(ease, 1.0f), 1.0f, 1e-3f);
    }
}

TEST(EasingTest, BackOvershootsBelowTheStart) {
    // The formula gives 0.04 * (0.540316 - 1.70158), about -0.046.
    EXPECT_LT(Easing::Evaluate(Ease::backIn, 0.2f), 0.0f);
    EXPECT_GT(Easing::Evaluate(Ease::backOut, 0.8f), 1.0f);
}

TEST(EasingTest, EveryNameReadsBackAsItsEase) {
    for (int i = 0; i < Easing::kCount; ++i) {
        const auto ease = static_cast<Ease>(i);
        // The round trip also fails if two eases share a name, since one of them would read back
        // as the other.
        EXPECT_EQ(Easing::FromName(Easing::Name(ease)), ease) << Easing::Name(ease);
    }
}

TEST(EasingTest, NamesIgnoreCase) {
    const struct {
        const char* name;
        Ease ease;
    } cases[] = {
        {"QuadraticInOut", Ease::quadraticInOut},
        {"quadraticinout", Ease::quadraticInOut},
        {"LINEAR", Ease::linear},
        {"backOut", Ease::backOut},
    };
    for (const auto& named : cases) {
        EXPECT_EQ(Easing::FromName(named.name), named.ease) << named.name;
    }
}

TEST(EasingTest, UnknownNameFallsBackWithOneWarning) {
    engine::LogCapture log;
    // The start of a valid name is not enough; the whole name has to match.
    EXPECT_FALSE(Easing::FromName("quadratic").has_value());
    EXPECT_FALSE(Easing::FromName("").has_value());
    EXPECT_EQ(Easing::FromNameOr("wobbly", Ease::cubicOut), Ease::cubicOut);
    EXPECT_EQ(log.Count("wobbly", engine::LogLevel::Warning), 1u);
    EXPECT_EQ(Easing::FromNameOr("bounceIn", Ease::linear), Ease::bounceIn);
    // A single line in total shows that FromName stays silent about unknown names and that a known
    // name logs nothing.
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
