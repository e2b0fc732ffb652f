#include <cmath>

#include <gtest/gtest.h>

#include "game/gameplay/NearMissCue.h"
#include "game/level/BarGeometry.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

using Level::BarGeometry;

constexpr float kHalfWidth = BarGeometry::kWidth * 0.5f;

TEST(NearMissCueTest, AHairIsAClearSmallerThanTheThresholdAndNeverAHit) {
    struct Case {
        float clear;  // metres
        bool hair;
    };
    const Case cases[] = {
        {-0.01f, false},  // touched: a hit or a landing, not a close call
        {0.0f, true},
        {0.05f, true},
        {NearMissCue::kHairClearance * 0.99f, true},
        {NearMissCue::kHairClearance, false},
        {0.3f, false},      // the clear of a well-timed jump
        {INFINITY, false},  // no bar came under the body
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NearMissCue::IsHair(c.clear), c.hair) << c.clear;
    }
}

TEST(NearMissCueTest, TheVeryEdgeIsTheOuterShareOfTheBarOnEitherSide) {
    const float edge = NearMissCue::kEdgeShare * kHalfWidth;
    struct Case {
        float across;  // the character's centre from the bar's middle line, metres
        bool edge;
    };
    const Case cases[] = {
        {0.0f, false}, {edge * 0.9f, false}, {-edge * 0.9f, false},      {edge, true},
        {-edge, true}, {kHalfWidth, true},   {-kHalfWidth * 1.2f, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NearMissCue::IsEdgeLanding({c.across, 0.5f, 5.0f}), c.edge) << c.across;
    }
}

TEST(NearMissCueTest, ABarIsUnderAPointAlongItsLengthAndWithinItsWidthAndReach) {
    struct Case {
        glm::vec3 local;
        float reach;
        bool under;
    };
    const Case cases[] = {
        {{0.0f, 2.0f, 5.0f}, 0.0f, true},
        {{kHalfWidth + 0.4f, 2.0f, 5.0f}, 0.0f, false},
        {{kHalfWidth + 0.4f, 2.0f, 5.0f}, 0.5f, true},
        {{-kHalfWidth - 0.6f, 2.0f, 5.0f}, 0.5f, false},
        {{0.0f, 2.0f, -0.1f}, 0.5f, false},                        // behind the tower's axis
        {{0.0f, 2.0f, BarGeometry::kLength + 0.1f}, 0.5f, false},  // past its end
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NearMissCue::Under(c.local, c.reach), c.under)
            << c.local.x << ", " << c.local.z << " reach " << c.reach;
    }
}

// A round body meets a bar coming in from the side with its curve: over the bar's edge the
// body is higher than its lowest point, and once its middle is over the bar the clear no
// longer counts.
TEST(NearMissCueTest, TheClearFollowsTheRoundOfTheBody) {
    constexpr float kRadius = 0.5f;
    constexpr float kTop = 1.5f;
    constexpr float kSphereY = 2.1f;  // its lowest point 0.1 over the bar's top
    struct Case {
        float beyondEdge;  // the body's middle outside the bar's edge, metres
        float clear;
    };
    const Case cases[] = {
        {kRadius, kSphereY - kTop},  // the edge just under the body's side
        {0.3f, kSphereY - 0.4f - kTop},
        {0.01f, kSphereY - std::sqrt(kRadius * kRadius - 0.0001f) - kTop},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(NearMissCue::Clear(kHalfWidth + c.beyondEdge, kSphereY, kRadius, kTop), c.clear,
                    1e-5f)
            << c.beyondEdge;
    }
    EXPECT_TRUE(std::isinf(NearMissCue::Clear(kHalfWidth, kSphereY, kRadius, kTop)))
        << "the middle over the bar: cleared";
    EXPECT_TRUE(std::isinf(NearMissCue::Clear(0.0f, kSphereY, kRadius, kTop)));
}

}  // namespace
}  // namespace Kestrow::Pelloran::Gameplay
