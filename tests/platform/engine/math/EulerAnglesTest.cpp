/*
 * Pins down the rotation convention for Euler angles in degrees, with x as pitch, y as yaw and z
 * as roll. One table turns vectors through the quaternion built from the angles, which fixes the
 * sign of each axis and the order roll, pitch, yaw. A second table converts angles to a quaternion
 * and back, and compares both the angles and the rotation they describe. The last test covers the
 * angle wrapping that the round trip check itself relies on.
 */
#include <ostream>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "platform/engine/math/EulerAngles.h"
#include "tests/support/CaseName.h"

namespace {

constexpr float kTolerance = 1e-4f;

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

struct TurnCase {
    const char* name;
    glm::vec3 euler;
    glm::vec3 input;
    glm::vec3 expected;
};

// The last row tells the orders apart: pitching up gives forward and yawing that gives right, (1,
// 0, 0). Yaw first would leave up unchanged, and the pitch would then end at forward, (0, 0, 1).
const TurnCase kTurns[] = {
    {"yaw 90 turns forward to right", {0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
    {"yaw 90 turns right to back", {0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
    {"yaw -90 turns forward to left", {0, -90, 0}, {0, 0, 1}, {-1, 0, 0}},
    {"yaw 180 turns forward to back", {0, 180, 0}, {0, 0, 1}, {0, 0, -1}},
    {"pitch 90 turns forward down", {90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {"roll 90 turns right up", {0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
    // Right rolls up, pitches forward, then yaws back to right.
    {"roll then pitch then yaw", {90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
    {"roll then pitch then yaw, up", {90, 90, 90}, {0, 1, 0}, {0, 0, 1}},
    {"pitch before yaw", {90, 90, 0}, {0, 1, 0}, {1, 0, 0}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// TurnCase; without it a failure would print the raw bytes.
void PrintTo(const TurnCase& turn, std::ostream* out) {
    *out << turn.name;
}

class EulerTurnTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(EulerTurnTest, RotatesVectorsAsTheGameExpects) {
    const TurnCase& turn = GetParam();
    ExpectNear(engine::EulerToQuaternion(turn.euler) * turn.input, turn.expected);
}

INSTANTIATE_TEST_SUITE_P(Conventions, EulerTurnTest, ::testing::ValuesIn(kTurns),
                         [](const ::testing::TestParamInfo<TurnCase>& turn) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique, while the table's names contain spaces, commas and minus
                             // signs.
                             return testsupport::WordsName(turn.param.name);
                         });

struct RoundTripCase {
    glm::vec3 euler;
    glm::vec3 expected;  // each angle in [0, 360)
};

// With pitch at 90, roll works against yaw, so yaw 30 and roll 20 read back as yaw 10. With pitch
// at -90 they add up to 50.
const RoundTripCase kRoundTrips[] = {
    {{0, 0, 0}, {0, 0, 0}},
    {{0, 90, 0}, {0, 90, 0}},
    {{0, -90, 0}, {0, 270, 0}},
    {{0, 450, 0}, {0, 90, 0}},
    {{0, 359.5f, 0}, {0, 359.5f, 0}},
    {{30, 45, 60}, {30, 45, 60}},
    {{-30, 200, -10}, {330, 200, 350}},
    {{10, 0, 0}, {10, 0, 0}},
    // Straight down: yaw and roll share an axis; roll reads 0 and yaw carries the turn.
    {{90, 30, 0}, {90, 30, 0}},
    {{90, 30, 20}, {90, 10, 0}},
    {{-90, 30, 20}, {270, 50, 0}},
};

void PrintTo(const RoundTripCase& trip, std::ostream* out) {
    *out << "pitch " << trip.euler.x << ", yaw " << trip.euler.y << ", roll " << trip.euler.z
         << " reads back " << trip.expected.x << ", " << trip.expected.y << ", " << trip.expected.z;
}

class EulerRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(EulerRoundTripTest, ReadsBackEachAngleInZeroTo360) {
    const RoundTripCase& trip = GetParam();
    const glm::vec3 read = engine::QuaternionToEuler(engine::EulerToQuaternion(trip.euler));
    for (int axis = 0; axis < 3; ++axis) {
        // The range is half open: a full turn must read 0, never 360.
        EXPECT_GE(read[axis], 0.0f);
        EXPECT_LT(read[axis], 360.0f);
    }
    // Angles near 0 may read just under 360: compare on the circle.
    const glm::vec3 difference = read - trip.expected;
    for (int axis = 0; axis < 3; ++axis) {
        // If 0 is expected and 359.999 is read, the difference of 359.999 plus 180 wraps to
        // 179.999, and taking 180 off leaves -0.001, which passes.
        const float wrapped = engine::WrapDegrees(difference[axis] + 180.0f) - 180.0f;
        EXPECT_NEAR(wrapped, 0.0f, 1e-2f) << "axis " << axis;
    }
    // Whatever the angles read, they describe the same rotation.
    const glm::quat again = engine::EulerToQuaternion(read);
    // A quaternion and its negation are the same rotation, so the dot product may be near 1 or -1;
    // the absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(again, engine::EulerToQuaternion(trip.euler))), 1.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Conventions, EulerRoundTripTest, ::testing::ValuesIn(kRoundTrips),
                         [](const ::testing::TestParamInfo<RoundTripCase>& trip) {
                             const glm::vec3 euler = trip.param.euler;
                             // The name is built from the input angles alone, so two rows with
                             // equal input would clash.
                             return "Pitch" + testsupport::NumberName(euler.x) + "Yaw" +
                                    testsupport::NumberName(euler.y) + "Roll" +
                                    testsupport::NumberName(euler.z);
                         });

TEST(WrapDegreesTest, BringsAnglesIntoZeroTo360) {
    // The -1e-8 row guards a rounding trap: adding 360 to it in float gives exactly 360, which
    // lies outside the range. The strict upper check below would catch that, while the closeness
    // check allows for small error.
    const struct {
        float in;
        float out;
    } cases[] = {{0, 0}, {360, 0}, {-90, 270}, {720.5f, 0.5f}, {-1e-8f, 0}, {359.9f, 359.9f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(engine::WrapDegrees(c.in), c.out, 1e-4f) << c.in;
        EXPECT_LT(engine::WrapDegrees(c.in), 360.0f) << c.in;
    }
}

}  // namespace
