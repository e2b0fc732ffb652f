/*
 * Checks how a trail lays points behind a moving object, drops them by age or by number, and turns
 * them into a strip facing the camera. The tests move the object a fixed step and run a frame,
 * over and over, so the points expected can be counted from the step, the spacing and the frame
 * rate. Index 0 is the newest point. The drawn strip may have one more end than there are stored
 * points, because it reaches to where the object is now.
 */
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/engine/render/fx/TrailRenderer.h"
#include "tests/platform/engine/render/fx/EffectsFixture.h"

namespace fxtest {
namespace {

using engine::render::TrailRenderer;
using engine::render::WorldDrawList;

class TrailRendererTest : public EffectsFixture {
  protected:
    TrailRenderer& SpawnTrail(const std::function<void(TrailRenderer&)>& configure) {
        return Spawn<TrailRenderer>("Trail", configure);
    }

    // Moves the trail's object along +x by `step` metres a frame for `frames` frames.
    void Slide(TrailRenderer& trail, float step, int frames) {
        for (int i = 0; i < frames; ++i) {
            // The move comes before the frame, so the frame sees the new position and a point laid
            // in it lies where the object stands afterwards.
            trail.transform().Translate({step, 0.0f, 0.0f}, engine::Space::World);
            Frame();
        }
    }
};

TEST_F(TrailRendererTest, PointsAreLaidNoCloserThanTheMinimumDistance) {
    struct Case {
        float step;         // metres a frame
        float minDistance;  // metres
        int frames;
        int expectedPoints;
    };
    // In the first row four steps of 0.0625 make exactly 0.25, with no rounding in binary. Points
    // fall on moves 1, 5, 9 and so on to 37, which is 10 in 40 frames.
    const Case cases[] = {
        {0.0625f, 0.25f, 40, 10},  // a point every 4 frames, the first at the first move
        {0.3f, 0.2f, 10, 10},      // faster than the spacing: every frame
        {0.05f, 0.0f, 12, 12},     // no minimum: every frame it moved
        {0.0f, 0.0f, 12, 1},       // a still object lays one point, not one a frame
        {0.01f, 1.0f, 50, 1},      // never far enough from the first point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " min " << c.minDistance);
        TrailRenderer& trail = SpawnTrail([&](TrailRenderer& t) {
            // Long enough that no point expires, so the spacing alone decides the count.
            t.time = 100.0f;
            t.minVertexDistance = c.minDistance;
        });
        Slide(trail, c.step, c.frames);
        ASSERT_EQ(trail.positionCount(), c.expectedPoints);
        for (int i = 1; i < trail.positionCount(); ++i) {
            EXPECT_GE(glm::distance(trail.GetPosition(i - 1), trail.GetPosition(i)),
                      c.minDistance - 1e-5f);
            EXPECT_GT(trail.GetPosition(i - 1).x, trail.GetPosition(i).x) << "newest first";
        }
        engine::Destroy(trail.gameObject());
        Frame();
    }
}

TEST_F(TrailRendererTest, PointsExpireAfterTheTrailsTime) {
    TrailRenderer& trail = SpawnTrail([](TrailRenderer& t) {
        t.time = 0.5f;
        t.minVertexDistance = 0.0f;
    });
    // Sixty frames are one second, twice the trail's time, so the older half of the points has
    // already expired. The oldest of the 30 left lies 29 steps, or 2.9 m, behind the object; the
    // tolerance allows for one step.
    Slide(trail, 0.1f, 60);
    EXPECT_NEAR(trail.positionCount(), 30, 1) << "half a second of points at 60 a second";
    const float oldestX = trail.GetPosition(trail.positionCount() - 1).x;
    EXPECT_NEAR(oldestX, trail.transform().position().x - 0.1f * 29.0f, 0.11f);

    RunFor(0.25);
    EXPECT_NEAR(trail.positionCount(), 15, 1) << "a still object stops adding points";
    // Now 0.55 s have passed since the last move, more than the 0.5 s a point lives.
    RunFor(0.3);
    ASSERT_LE(trail.positionCount(), 1) << "everything laid while moving is gone";
    if (trail.positionCount() == 1) {
        EXPECT_EQ(trail.GetPosition(0), trail.transform().position())
            << "only a point where the object stands";
    }
    EXPECT_TRUE(Draw().commands.empty()) << "a trail standing still draws nothing";
}

TEST_F(TrailRendererTest, EmittingAndClearControlThePoints) {
    TrailRenderer& trail = SpawnTrail([](TrailRenderer& t) {
        t.time = 100.0f;
        t.minVertexDistance = 0.0f;
    });
    Slide(trail, 0.1f, 5);
    ASSERT_EQ(trail.positionCount(), 5);
    trail.emitting = false;
    Slide(trail, 0.1f, 5);
    EXPECT_EQ(trail.positionCount(), 5) << "no points while not emitting";
    // Five stored points give two vertices each, so 10. A live end at the object would make it 12.
    EXPECT_EQ(Draw().vertices.size(), 10u) << "and no live end at the object";
    trail.Clear();
    EXPECT_EQ(trail.positionCount(), 0);
    trail.emitting = true;
    Slide(trail, 0.1f, 1);
    EXPECT_EQ(trail.positionCount(), 1);
    EXPECT_NEAR(trail.GetPosition(0).x, trail.transform().position().x, 1e-5f)
        << "after Clear the trail starts where the object is, not where it was";

    trail.SetEnabled(false);
    // Moves the object while the trail is disabled; neither these positions nor the point from
    // before may be there after enabling.
    Slide(trail, 0.1f, 3);
    trail.SetEnabled(true);
    EXPECT_EQ(trail.positionCount(), 0) << "enabling starts afresh";
}

TEST_F(TrailRendererTest, TheRingKeepsTheNewestPoints) {
    engine::LogCapture capture;
    TrailRenderer& trail = SpawnTrail([](TrailRenderer& t) {
        t.time = 100.0f;
        t.minVertexDistance = 0.0f;
        t.maxPoints = 8;
    });
    // Twenty steps of 1 m lay points at x = 1 to 20; with room for 8, those at 20 down to 13
    // remain.
    Slide(trail, 1.0f, 20);
    ASSERT_EQ(trail.positionCount(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(trail.GetPosition(i).x, 20.0f - static_cast<float>(i), 1e-4f);
    }

    // A limit of zero is treated as one and keeps the newest point. The three frames produce a
    // single warning, not one each.
    TrailRenderer& bad = SpawnTrail([](TrailRenderer& t) { t.maxPoints = 0; });
    Slide(bad, 1.0f, 3);
    EXPECT_EQ(bad.positionCount(), 1);
    EXPECT_EQ(capture.Count("maxPoints 0", engine::LogLevel::Warning), 1u);
}

TEST_F(TrailRendererTest, TheStripTurnsToTheCameraWithWidthAndColourAlongItsLength) {
    TrailRenderer& trail = SpawnTrail([](TrailRenderer& t) {
        t.time = 100.0f;
        t.minVertexDistance = 0.0f;
        t.widthCurve = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
        t.widthMultiplier = 0.5f;
        t.colorGradient = engine::render::ColorGradient::Between({1.0f, 1.0f, 1.0f, 1.0f},
                                                                 {1.0f, 0.0f, 0.0f, 0.0f});
    });
    Slide(trail, 1.0f, 4);  // points at x = 1..4, the object at 4
    // No frame follows this move, so no point is stored at 5. The strip still has to reach it, as
    // its live end is added when drawing.
    trail.transform().Translate({1.0f, 0.0f, 0.0f}, engine::Space::World);  // live end at 5

    const engine::render::CameraView views[] = {
        FrontView(),
        engine::render::CameraView::LookingAlong({2.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}),
    };
    for (const engine::render::CameraView& view : views) {
        const WorldDrawList list = Draw(view);
        ASSERT_EQ(list.vertices.size(), 10u) << "two per point: four laid, one live";
        ASSERT_EQ(list.indices.size(), 4u * 6u);
        ASSERT_EQ(list.commands.size(), 1u);
        // Goes from the live end at x = 5 to the oldest point at x = 1. `along` is 0, 0.25, 0.5,
        // 0.75 and 1, so the middle pair is 0.5 x (1 - 0.5) = 0.25 wide and its green and alpha
        // are 0.5.
        for (std::size_t i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            const engine::render::WorldVertex& a = list.vertices[i * 2];
            const engine::render::WorldVertex& b = list.vertices[i * 2 + 1];
            const glm::vec3 centre = (a.position + b.position) * 0.5f;
            const float along = static_cast<float>(i) / 4.0f;
            EXPECT_NEAR(centre.x, 5.0f - static_cast<float>(i), 1e-4f);
            EXPECT_NEAR(glm::distance(a.position, b.position), 0.5f * (1.0f - along), 1e-4f);
            const glm::vec3 side = a.position - b.position;
            EXPECT_NEAR(glm::dot(side, glm::vec3(1.0f, 0.0f, 0.0f)), 0.0f, 1e-4f)
                << "across the trail";
            // The last pair has zero width, and normalising a zero vector would divide by zero.
            if (glm::length(side) > 0.0f) {
                EXPECT_NEAR(glm::dot(glm::normalize(side), glm::normalize(view.position - centre)),
                            0.0f, 1e-4f)
                    << "turned to the camera";
            }
            EXPECT_NEAR(a.color.g, 1.0f - along, 1e-4f);
            EXPECT_NEAR(a.color.a, 1.0f - along, 1e-4f);
            EXPECT_NEAR(a.uv.x, along, 1e-5f);
        }
    }
}

}  // namespace
}  // namespace fxtest
