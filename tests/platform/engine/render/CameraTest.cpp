/*
 * Checks the mapping between world points, window pixels and rays, including the letterboxed area
 * that the game is drawn in. WorldToScreenPoint gives pixels with y running downwards, plus the
 * distance along the camera's forward axis; ScreenPointToRay goes the other way, and the two are
 * tested against each other. A viewport is passed in or, when left out, taken from Screen, which
 * is shared state. That is why the camera fixture resets Screen around each of its tests.
 */
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_access.hpp>
#include <gtest/gtest.h>

#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Screen.h"
#include "tests/support/EngineFixture.h"

namespace rendertest {
namespace {

using engine::render::Camera;
using engine::render::Screen;
using engine::render::Viewport;

class CameraTest : public testsupport::EngineFixture {
  protected:
    // Reset on the way in drops what an earlier test left behind, and the reset in the destructor
    // keeps this test's changes from the next one. Tests that pass no viewport count on the
    // default 1080 by 1920 window.
    CameraTest() { Screen::Reset(); }
    ~CameraTest() override { Screen::Reset(); }

    Camera& MakeCamera(glm::vec3 position, glm::vec3 euler = glm::vec3(0.0f)) {
        engine::GameObject& object = engine::CreateGameObject("Camera");
        object.transform().SetPosition(position);
        object.transform().SetEulerAngles(euler);
        return object.AddComponent<Camera>();
    }
};

TEST(ScreenTest, LetterboxKeepsThePortraitShapeCentred) {
    struct Case {
        std::string name;
        glm::vec2 window;
        glm::vec2 gameMin;
        glm::vec2 gameSize;
    };
    // The shape is 1080:1920 = 0.5625. A 1920 by 1080 window is limited by height: 1080 * 0.5625 =
    // 607.5 wide, with bars of (1920 - 607.5) / 2 = 656.25. At 1080 by 2400 the width limits: 1920
    // high, with bars of 240. An empty window counts as 1 by 1, so the size stays above zero.
    const std::vector<Case> cases{
        {"reference", {1080, 1920}, {0, 0}, {1080, 1920}},
        {"half size", {540, 960}, {0, 0}, {540, 960}},
        {"landscape: bars left and right", {1920, 1080}, {656.25f, 0}, {607.5f, 1080}},
        {"tall phone: bars above and below", {1080, 2400}, {0, 240}, {1080, 1920}},
        {"degenerate window: one pixel", {0, 0}, {0.21875f, 0}, {0.5625f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Viewport viewport = Viewport::Letterboxed(c.window, 2.0f);
        EXPECT_NEAR(viewport.gameMin.x, c.gameMin.x, 0.01f);
        EXPECT_NEAR(viewport.gameMin.y, c.gameMin.y, 0.01f);
        EXPECT_NEAR(viewport.gameSize.x, c.gameSize.x, 0.01f);
        EXPECT_NEAR(viewport.gameSize.y, c.gameSize.y, 0.01f);
        EXPECT_FLOAT_EQ(viewport.pixelScale, 2.0f);
    }
}

TEST_F(CameraTest, WorldPointsLandWhereTheyShouldOnTheWindow) {
    const Viewport viewport = Viewport::Letterboxed({1920, 1080});  // game 607.5 wide at 656.25
    Camera& camera = MakeCamera({0, 0, 0});
    camera.fieldOfView = 90.0f;  // tan 45 = 1: at distance d the view spans +-d vertically
    struct Case {
        std::string name;
        glm::vec3 world;
        glm::vec3 expected;  // window x, y, distance
    };
    const float halfWidth = 607.5f / 2.0f;
    // At 90 degrees the view reaches d * aspect to each side at distance d. The last case is 2.5 *
    // aspect left at distance 5, halfway from the centre to the edge, so a quarter of the way
    // across.
    const float aspect = 607.5f / 1080.0f;
    const std::vector<Case> cases{
        {"straight ahead: the game centre", {0, 0, 10}, {656.25f + halfWidth, 540, 10}},
        {"up is towards the top", {0, 10, 10}, {656.25f + halfWidth, 0, 10}},
        {"down to the bottom", {0, -5, 10}, {656.25f + halfWidth, 810, 10}},
        {"right edge", {10 * aspect, 0, 10}, {656.25f + 607.5f, 540, 10}},
        {"left quarter", {-2.5f * aspect, 0, 5}, {656.25f + 607.5f * 0.25f, 540, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec3 screen = camera.WorldToScreenPoint(c.world, viewport);
        EXPECT_NEAR(screen.x, c.expected.x, 0.05f);
        EXPECT_NEAR(screen.y, c.expected.y, 0.05f);
        EXPECT_NEAR(screen.z, c.expected.z, 1e-4f);
    }
    // The sign of z is what tells a caller that a point lies behind the camera; x and y alone do
    // not.
    EXPECT_LT(camera.WorldToScreenPoint({0, 0, -3}, viewport).z, 0.0f) << "behind the camera";
}

TEST_F(CameraTest, RaysThroughScreenPointsComeBackToThem) {
    Camera& camera = MakeCamera({1, 12, -12.8f}, {10, 30, 0});
    // The game area is 540 by 960 with bars of 120 above and below. The points at y = 135 and y =
    // 1065 are therefore 15 pixels inside its top and bottom edges.
    const Viewport viewport = Viewport::Letterboxed({540, 1200});
    const std::vector<glm::vec2> points{{270, 600}, {0, 135}, {540, 1065}, {100, 900}};
    for (glm::vec2 point : points) {
        const engine::render::Ray ray = camera.ScreenPointToRay(point, viewport);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // The distance of 25 is arbitrary: all points ahead on one ray share a pixel, so the
        // projection must return the one the ray was made from.
        const glm::vec3 back = camera.WorldToScreenPoint(ray.GetPoint(25.0f), viewport);
        EXPECT_NEAR(back.x, point.x, 0.05f);
        EXPECT_NEAR(back.y, point.y, 0.05f);
    }
    const engine::render::Ray centre = camera.ScreenPointToRay({270, 600}, viewport);
    const glm::vec3 forward = camera.transform().forward();
    EXPECT_NEAR(glm::dot(centre.direction, forward), 1.0f, 1e-4f);
}

TEST_F(CameraTest, TurnedCameraLooksAlongItsForward) {
    Camera& camera = MakeCamera({0, 0, 0}, {0, 90, 0});  // yaw 90: +z turns to +x
    // No viewport is given, so the default window applies and its centre is (540, 960).
    const glm::vec3 ahead = camera.WorldToScreenPoint({7, 0, 0});
    EXPECT_NEAR(ahead.x, 540.0f, 0.05f);
    EXPECT_NEAR(ahead.y, 960.0f, 0.05f);
    EXPECT_NEAR(ahead.z, 7.0f, 1e-4f);
    // Looking along +x with y up, world -z is on the right.
    EXPECT_GT(camera.WorldToScreenPoint({7, 0, -1}).x, 540.0f);
    const engine::render::CameraView view = camera.view();
    EXPECT_NEAR(view.forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(view.right.z, -1.0f, 1e-5f);
}

TEST_F(CameraTest, BadDesignerValuesStillGiveAFiniteProjection) {
    struct Case {
        std::string name;
        float fov;
        float nearPlane;
        float farPlane;
    };
    // A perspective projection divides by the tangent of half the field of view, which is 0 at 0
    // degrees, and needs a near plane in front of the eye and before the far one. Each case breaks
    // one of these conditions, and the test asks only for finite numbers, not for a particular
    // correction.
    const std::vector<Case> cases{
        {"no field of view", 0.0f, 0.3f, 100.0f},
        {"field of view past 180", 270.0f, 0.3f, 100.0f},
        {"near behind the eye", 60.0f, -1.0f, 100.0f},
        {"far before near", 60.0f, 10.0f, 1.0f},
    };
    // One camera serves every case. This works because each case writes all three values, so
    // nothing carries over from the one before.
    Camera& camera = MakeCamera({0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera.fieldOfView = c.fov;
        camera.nearClipPlane = c.nearPlane;
        camera.farClipPlane = c.farPlane;
        const glm::mat4 projection = camera.projectionMatrix();
        for (int column = 0; column < 4; ++column) {
            for (int row = 0; row < 4; ++row) {
                EXPECT_TRUE(std::isfinite(projection[column][row]));
            }
        }
        // The point is beyond the far plane of the last case, and must still project to finite
        // pixels.
        const glm::vec3 ahead = camera.WorldToScreenPoint({0, 0, 50});
        EXPECT_TRUE(std::isfinite(ahead.x) && std::isfinite(ahead.y));
    }
}

}  // namespace
}  // namespace rendertest
