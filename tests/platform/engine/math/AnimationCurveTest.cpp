/*
 * Checks how an animation curve is evaluated, edited and loaded from JSON. Evaluation runs from a
 * table of curves with hand-worked samples, while the editing tests drive a curve through a series
 * of calls and compare the stored key times after them. The loading tests parse JSON text and look
 * either at the resulting keys or at the error string. Keys are written as time, value,
 * in-tangent, out-tangent, and one rule runs through all the tests: an infinite tangent is legal
 * and makes a step, but an infinite or NaN time or value is not.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/math/AnimationCurve.h"

namespace engine {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Absorbs float rounding in interpolated results. Values that should come back untouched, such as
// a stored key's value, are compared exactly instead.
constexpr float kTolerance = 1e-5f;

struct Sample {
    float time;
    float expected;
};

// One curve with the points to read from it; the name is printed when a sample fails, so it should
// say which rule the row covers.
struct CurveCase {
    const char* name;
    AnimationCurve curve;
    std::vector<Sample> samples;
};

// Expected values are worked by hand from the Hermite basis
// h00 = 2s^3 - 3s^2 + 1, h10 = s^3 - 2s^2 + s, h01 = -2s^3 + 3s^2, h11 = s^3 - s^2,
// with the tangents multiplied by the segment's length.
std::vector<CurveCase> EvaluationCases() {
    // For the unit segment at time 0.5, s is 0.5, so h10 = 0.125 and h01 = 0.5, giving 0.125 * 2 +
    // 0.5 * 1 = 0.75. For the segment of length 2 at time 1.5, s is 0.25 and both tangents are
    // doubled: 0.140625 * 2 + 0.15625 * 2 + (-0.046875) * (-2) = 0.6875. Leaving out the length
    // would still pass the first row but fail the second.
    return {
        {"no keys is zero", AnimationCurve(), {{-1.0f, 0.0f}, {0.0f, 0.0f}, {5.0f, 0.0f}}},
        {"one key is constant",
         AnimationCurve({{2.0f, 7.0f, 3.0f, -3.0f}}),
         {{-10.0f, 7.0f}, {2.0f, 7.0f}, {10.0f, 7.0f}}},
        {"unit segment with an out-tangent",
         AnimationCurve({{0.0f, 0.0f, 0.0f, 2.0f}, {1.0f, 1.0f, 0.0f, 0.0f}}),
         {{0.0f, 0.0f}, {0.5f, 0.75f}, {1.0f, 1.0f}}},
        {"tangents scale with a segment of length 2",
         AnimationCurve({{1.0f, 0.0f, 0.0f, 1.0f}, {3.0f, 2.0f, -1.0f, 0.0f}}),
         {{1.5f, 0.6875f}, {2.0f, 1.5f}, {3.0f, 2.0f}}},
        {"three keys pass through every key",
         AnimationCurve(
             {{0.0f, 1.0f, 0.0f, 0.0f}, {0.5f, -2.0f, 4.0f, 4.0f}, {2.0f, 3.0f, 0.0f, 0.0f}}),
         {{0.0f, 1.0f}, {0.5f, -2.0f}, {2.0f, 3.0f}, {0.25f, -0.75f}}},
        {"clamped before the first and after the last key",
         AnimationCurve({{1.0f, 4.0f, 9.0f, 9.0f}, {2.0f, 8.0f, 9.0f, 9.0f}}),
         {{0.0f, 4.0f}, {-1.0e6f, 4.0f}, {2.5f, 8.0f}, {1.0e6f, 8.0f}}},
        {"linear", AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f), {{0.5f, 1.0f}, {1.5f, 3.0f}}},
        {"linear with the ends given backwards",
         AnimationCurve::Linear(2.0f, 4.0f, 0.0f, 0.0f),
         {{0.5f, 1.0f}, {3.0f, 4.0f}}},
        {"linear over no time is constant",
         AnimationCurve::Linear(1.0f, 3.0f, 1.0f, 9.0f),
         {{0.0f, 3.0f}, {2.0f, 3.0f}}},
        {"ease in and out",
         AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f),
         {{0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}}},
        {"constant", AnimationCurve::Constant(0.0f, 1.0f, 3.0f), {{-1.0f, 3.0f}, {0.3f, 3.0f}}},
        {"infinite out-tangent holds the left value",
         AnimationCurve({{0.0f, 1.0f, 0.0f, kInfinity}, {1.0f, 5.0f, 0.0f, 0.0f}}),
         {{0.0f, 1.0f}, {0.5f, 1.0f}, {0.999f, 1.0f}, {1.0f, 5.0f}}},
        {"infinite in-tangent holds the left value",
         AnimationCurve({{0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 5.0f, -kInfinity, 0.0f}}),
         {{0.5f, 1.0f}, {1.0f, 5.0f}}},
        {"a step only affects its own segment",
         AnimationCurve(
             {{0.0f, 0.0f, 0.0f, kInfinity}, {1.0f, 1.0f, 0.0f, 1.0f}, {2.0f, 2.0f, 1.0f, 0.0f}}),
         {{0.5f, 0.0f}, {1.5f, 1.5f}}},
        {"keys sharing a time jump, the later one winning",
         AnimationCurve({{0.0f, 0.0f, 0.0f, 0.0f},
                         {1.0f, 1.0f, 0.0f, 0.0f},
                         {1.0f, 5.0f, 0.0f, 0.0f},
                         {2.0f, 5.0f, 0.0f, 0.0f}}),
         {{0.5f, 0.5f}, {1.0f, 5.0f}, {1.5f, 5.0f}}},
    };
}

TEST(AnimationCurve, EvaluatesKeysSegmentsAndClampedEnds) {
    for (const CurveCase& c : EvaluationCases()) {
        // All rows share one loop, so the trace is what ties a failure to its curve.
        SCOPED_TRACE(c.name);
        for (const Sample& sample : c.samples) {
            EXPECT_NEAR(c.curve.Evaluate(sample.time), sample.expected, kTolerance)
                << "at time " << sample.time;
        }
    }
}

TEST(AnimationCurve, NaNTimeReadsAsBeforeTheFirstKey) {
    const AnimationCurve curve = AnimationCurve::Linear(0.0f, 2.0f, 1.0f, 3.0f);
    // NaN compares false with every number, so a search by time needs a defined outcome for it.
    // The first key's value, 2, is expected exactly because nothing is interpolated.
    EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 2.0f);
}

// Collects the key times in stored order without sorting them, so comparing the result also checks
// the curve's own ordering.
std::vector<float> Times(const AnimationCurve& curve) {
    std::vector<float> times;
    for (const Keyframe& key : curve.Keys()) {
        times.push_back(key.time);
    }
    return times;
}

TEST(AnimationCurve, KeysStaySortedWhateverOrderTheyArriveIn) {
    AnimationCurve curve;
    // AddKey returns the index where the key lands at that moment, not a lasting handle: time 2
    // enters at 0, then time 0 also enters at 0 and pushes it to 1, and time 1 pushes it on to 2.
    EXPECT_EQ(curve.AddKey(2.0f, 20.0f), 0);
    EXPECT_EQ(curve.AddKey(0.0f, 0.0f), 0);
    EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 1);
    EXPECT_EQ(curve.AddKey(3.0f, 30.0f), 3);
    EXPECT_EQ(Times(curve), (std::vector<float>{0.0f, 1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(curve.length(), 4);
    EXPECT_NEAR(curve.Evaluate(1.0f), 10.0f, kTolerance);

    // The constructor has to sort too, since it takes its keys in any order.
    const AnimationCurve built({{3.0f, 0.0f}, {1.0f, 0.0f}, {2.0f, 0.0f}});
    EXPECT_EQ(Times(built), (std::vector<float>{1.0f, 2.0f, 3.0f}));
}

TEST(AnimationCurve, AddKeyRefusesATakenTimeAndBadNumbers) {
    LogCapture capture;
    AnimationCurve curve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    // Each row breaks one rule: time 1 is already held by the line's end key, then come a NaN
    // time, an infinite value and a NaN tangent.
    const Keyframe refused[] = {
        {1.0f, 99.0f, 0.0f, 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f, 0.0f},
        {0.5f, kInfinity, 0.0f, 0.0f},
        {0.5f, 0.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    for (const Keyframe& key : refused) {
        EXPECT_EQ(curve.AddKey(key), -1) << key.time << " " << key.value;
    }
    // A refused key must leave the curve as it was: still two keys, with the end value at 1 rather
    // than 99.
    EXPECT_EQ(curve.length(), 2);
    EXPECT_EQ(curve[1].value, 1.0f);
    // The same time of 0.5 is accepted once the numbers are legal, which shows that infinity is
    // refused as a value but not as a tangent.
    EXPECT_EQ(curve.AddKey({0.5f, 0.0f, kInfinity, kInfinity}), 1);
}

TEST(AnimationCurve, MoveKeyResortsAndKeepsTimesDistinct) {
    LogCapture capture;
    AnimationCurve curve({{0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 2.0f}});
    // Moving the first key to time 3 carries it past the keys at 1 and 2, so its index becomes 2;
    // callers must go on with the returned index.
    EXPECT_EQ(curve.MoveKey(0, {3.0f, 3.0f, 0.0f, 0.0f}), 2);
    EXPECT_EQ(Times(curve), (std::vector<float>{1.0f, 2.0f, 3.0f}));

    // Onto a taken time: the key keeps its own time but takes the new value.
    EXPECT_EQ(curve.MoveKey(2, {1.0f, 7.0f, 0.0f, 0.0f}), 2);
    EXPECT_EQ(Times(curve), (std::vector<float>{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(curve[2].value, 7.0f);
    // The key that already held time 1 keeps its value; the 7 went to the moved key only.
    EXPECT_EQ(curve[0].value, 1.0f);

    // With three keys the valid indices are 0 to 2, so these lie just outside each end. Each bad
    // call returns -1 and logs one error, hence the count of two below.
    for (int bad : {-1, 3}) {
        EXPECT_EQ(curve.MoveKey(bad, {5.0f, 5.0f, 0.0f, 0.0f}), -1);
    }
    EXPECT_EQ(capture.Count("MoveKey index", LogLevel::Error), 2u);
    EXPECT_EQ(curve.length(), 3);

    curve.RemoveKey(0);
    // An index past the end removes nothing, so only the key at time 1 is gone.
    curve.RemoveKey(9);
    EXPECT_EQ(Times(curve), (std::vector<float>{2.0f, 3.0f}));
}

TEST(AnimationCurve, ConstructorDropsKeysItCannotEvaluate) {
    LogCapture capture;
    const AnimationCurve curve({{0.0f, 1.0f},
                                {std::numeric_limits<float>::quiet_NaN(), 5.0f},
                                {kInfinity, 5.0f},
                                {1.0f, 2.0f}});
    EXPECT_EQ(curve.length(), 2);
    // The NaN and the infinite time are reported together in one warning, not one for each key.
    EXPECT_EQ(capture.Count("dropped 2 key(s)", LogLevel::Warning), 1u);
    EXPECT_NEAR(curve.Evaluate(1.0f), 2.0f, kTolerance);
}

TEST(AnimationCurve, LoadsTheDesignerForm) {
    // The keys are listed out of order, and the last two leave out one tangent each. Infinite
    // tangents are spelled as strings because JSON has no number for infinity.
    const CurveLoadResult loaded = AnimationCurve::FromJsonText(R"([
        {"time": 1, "value": 1, "inTangent": 0, "outTangent": 0},
        {"time": 0, "value": 0, "inTangent": 0, "outTangent": 2},
        {"time": 2, "value": 4, "inTangent": "-Infinity"},
        {"time": 3, "value": 9, "outTangent": "Infinity"}
    ])");
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    const AnimationCurve& curve = loaded.curve;
    // Stops the test here on a wrong count, because the lines below index up to key 3.
    ASSERT_EQ(curve.length(), 4);
    EXPECT_EQ(Times(curve), (std::vector<float>{0.0f, 1.0f, 2.0f, 3.0f}));
    EXPECT_NEAR(curve.Evaluate(0.5f), 0.75f, kTolerance);
    // The key at time 2 has an infinite in-tangent, so the segment leading to it holds the left
    // value of 1.
    EXPECT_NEAR(curve.Evaluate(1.5f), 1.0f, kTolerance);
    EXPECT_EQ(curve[2].inTangent, -kInfinity);
    EXPECT_EQ(curve[2].outTangent, 0.0f);
    EXPECT_EQ(curve[3].outTangent, kInfinity);

    // An empty array is a valid curve without keys, not an error.
    const CurveLoadResult empty = AnimationCurve::FromJsonText("[]");
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(empty.curve.length(), 0);
}

TEST(AnimationCurve, LoadErrorsNameTheKeyAndField) {
    // Errors are matched as substrings, so a row need only give the part that names the key and
    // field. Key numbers count from 0 in the text's order. A misspelled field is an error rather
    // than ignored, and 1e39 is a valid JSON number that exceeds the largest float, about 3.4e38.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"time": 0, "value": 0})", "must be an array"},
        {R"([{"time": 0, "value": 0}, 3])", "key 1 must be an object"},
        {R"([{"value": 0}])", R"(key 0: "time" is missing)"},
        {R"([{"time": 0}])", R"(key 0: "value" is missing)"},
        {R"([{"time": "0", "value": 0}])", R"(key 0: "time" must be a number)"},
        {R"([{"time": true, "value": 0}])", R"(key 0: "time" must be a number)"},
        {R"([{"time": 0, "value": "Infinity"}])", R"(key 0: "value" must be a number)"},
        {R"([{"time": 0, "value": 0}, {"time": 1, "value": 0, "inTanget": 1}])",
         R"(key 1: unknown field "inTanget")"},
        {R"([{"time": 0, "value": 0, "outTangent": "inf"}])", R"(key 0: "outTangent" must be)"},
        {R"([{"time": 0, "value": 1e39}])", R"(key 0: "value" is out of range)"},
        {R"([{"time": 0, "value": 0},)", "not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const CurveLoadResult loaded = AnimationCurve::FromJsonText(c.text);
        EXPECT_FALSE(loaded.ok());
        EXPECT_NE(loaded.error.find(c.error), std::string::npos) << loaded.error;
        // A failed load hands back no keys, even when earlier keys in the text were good.
        EXPECT_EQ(loaded.curve.length(), 0);
    }
}

}  // namespace
}  // namespace engine
