#include <algorithm>
#include <cmath>
#include <fstream>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "framework/events/GameEventNames.h"
#include "game/gameplay/CameraFollow.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/time/Time.h"
#include "platform/tween/TweenAnimation.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/EventCounter.h"
#include "tests/support/ScopedAssetFolder.h"
#include "tests/support/ScopedDataFolder.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

// Where the fixture's camera starts: nearer the tower than the straight pull-out over ten bars
// ends, so that pull-out is seen backing off.
constexpr glm::vec3 kStart{0.0f, 3.0f, -20.0f};

// The picture the game is played in: portrait, half the reference size.
const engine::render::Viewport kPortrait = engine::render::Viewport::Letterboxed({540.0f, 960.0f});

class CameraFollowTest : public testsupport::EngineFixture {
  protected:
    CameraFollowTest() {
        engine::GameObject& go = engine::CreateGameObject("Main Camera");
        go.transform().SetPosition(kStart);
        lens = &go.AddComponent<engine::render::Camera>();
        camera = &go.AddComponent<CameraFollow>();
        camera->finalMoveOutTime = 1.0f;
        camera->finalMoveOutCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        Frame();
    }
    ~CameraFollowTest() override {
        engine::Time::SetTimeScale(1.0f);
        engine::render::Screen::Reset();
    }

    // A tower ten levels high standing on the ground.
    static engine::Bounds Tower() {
        // With no width or depth, the height alone sets the framing: half of it is 5, and so is
        // the centre's y.
        return engine::Bounds::FromMinMax({0.0f, 0.0f, 0.0f}, {0.0f, 10.0f, 0.0f});
    }

    // The camera's view of a point: clip space over w, so a point in the picture lies within
    // -1..1 on every axis (z from the near to the far plane); behind the camera it is
    // pushed out of range.
    glm::vec3 Seen(glm::vec3 world) const {
        const glm::vec4 clip = lens->viewProjectionMatrix(kPortrait) * glm::vec4(world, 1.0f);
        if (clip.w <= 0.0f) {
            return glm::vec3(10.0f);
        }
        return glm::vec3(clip) / clip.w;
    }
    static bool InPicture(glm::vec3 seen) {
        return std::abs(seen.x) <= 1.0f && std::abs(seen.y) <= 1.0f && std::abs(seen.z) <= 1.0f;
    }
    // Plays until the pull-out has ended; false when it never did.
    bool FinishPullOut(int maxFrames = 60 * 5) {
        for (int i = 0; i < maxFrames && camera->movingOut; ++i) {
            Frame();
        }
        return !camera->movingOut;
    }

    engine::render::Camera* lens = nullptr;
    CameraFollow* camera = nullptr;
};

TEST_F(CameraFollowTest, TiltGrowsWithTheTower) {
    struct Case {
        int platformsAtRest;
        float tilt;
    };
    // The values fit half a degree for each platform beyond 5, capped at 10: 15 platforms give (15
    // - 5) * 0.5 = 5.
    const Case cases[] = {{0, 0.0f}, {5, 0.0f}, {15, 5.0f}, {25, 10.0f}, {400, 10.0f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(camera->TiltFor(c.platformsAtRest), c.tilt) << c.platformsAtRest;
    }
}

TEST_F(CameraFollowTest, PullOutFramesTheTowerAndMovesTheFog) {
    const float startZ = camera->transform().position().z;
    camera->moveOut(Tower(), 0.0f);
    EXPECT_TRUE(camera->movingOut);
    Frames(70);
    // Half the height over the tangent of half a 60 degree view, 5 / 0.577 = 8.66, is the distance
    // at which the tower just fills the view.
    const float d = 5.0f / std::tan(glm::radians(30.0f));
    EXPECT_NEAR(d, 8.66f, 0.01f);
    const glm::vec3 end = camera->transform().position();
    EXPECT_NEAR(end.z, -d - 12.806f, 1e-4f);
    EXPECT_NEAR(end.y, 5.0f, 1e-4f);
    EXPECT_FALSE(camera->movingOut);
    // The fog shifts by as much as the camera moves along z, so the tower keeps its look. Here
    // that is -21.5 + 21.466, about -0.034.
    const float dz = startZ - end.z;
    EXPECT_NEAR(camera->fogStart, camera->cameraFogStart + dz, 1e-3f);
    EXPECT_NEAR(camera->fogEnd, camera->cameraFogEnd + dz, 1e-3f);

    camera->resetDistance();
    EXPECT_FLOAT_EQ(camera->transform().position().z, startZ);
    EXPECT_FLOAT_EQ(camera->fogStart, camera->cameraFogStart);
}

// However tall the tower, every corner of it ends in the picture, and its top is never a
// thread: the top bar still spans a good share of the picture's width. The bars reach 10 from
// the tower's axis towards the camera and are 2 wide; the spawner's bounds hold the axis only.
struct TowerCase {
    int bars;
    float minTopWidthShare;  // of the picture's width
};

void PrintTo(const TowerCase& c, std::ostream* out) {
    *out << c.bars << " bars, top at least " << c.minTopWidthShare << " of the width";
}

class CameraPullOutFitTest : public CameraFollowTest,
                             public ::testing::WithParamInterface<TowerCase> {};

TEST_P(CameraPullOutFitTest, TheWholeTowerEndsInThePictureWithItsTopLarge) {
    const TowerCase c = GetParam();
    const float height = static_cast<float>(c.bars);
    engine::render::Screen::SetViewport(kPortrait);
    camera->moveOut(engine::Bounds::FromMinMax({0.0f, 0.0f, 0.0f}, {0.0f, height, 0.0f}), 0.0f);
    ASSERT_TRUE(FinishPullOut());
    lens->farClipPlane = camera->farClip;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 point((corner & 1) != 0 ? 1.0f : -1.0f, (corner & 2) != 0 ? height : 0.0f,
                              (corner & 4) != 0 ? 0.0f : -10.0f);
        EXPECT_TRUE(InPicture(Seen(point)))
            << "corner (" << point.x << ", " << point.y << ", " << point.z << ") is seen at "
            << Seen(point).x << ", " << Seen(point).y << ", " << Seen(point).z;
    }
    const glm::vec3 nearTop(0.0f, height, -10.0f);
    const float topWidth = (Seen(nearTop + glm::vec3(1.0f, 0.0f, 0.0f)).x -
                            Seen(nearTop - glm::vec3(1.0f, 0.0f, 0.0f)).x) /
                           2.0f;
    EXPECT_GE(topWidth, c.minTopWidthShare);
    // The top is clear of the fog and the base, however far, is not lost in it.
    const glm::vec3 eye = camera->transform().position();
    EXPECT_LT(glm::length(nearTop - eye), camera->fogStart);
    EXPECT_LT(glm::length(glm::vec3(0.0f, 0.0f, 0.0f) - eye), camera->fogEnd);
}

INSTANTIATE_TEST_SUITE_P(Towers, CameraPullOutFitTest,
                         ::testing::Values(TowerCase{10, 0.2f}, TowerCase{50, 0.1f},
                                           TowerCase{500, 0.1f}, TowerCase{5000, 0.1f}),
                         [](const ::testing::TestParamInfo<TowerCase>& tower) {
                             return std::to_string(tower.param.bars) + "Bars";
                         });

TEST_F(CameraFollowTest, AShortTowerNeverDrawsTheCameraInPastItsStart) {
    camera->moveOut(engine::Bounds::FromMinMax({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}), 0.0f);
    ASSERT_TRUE(FinishPullOut());
    EXPECT_FLOAT_EQ(camera->transform().position().z, kStart.z);
}

TEST_F(CameraFollowTest, PullOutTakesRealTimeWhenTheGameIsSlowed) {
    engine::Time::SetTimeScale(0.5f);
    camera->moveOut(Tower(), 0.0f);
    // At half speed a move on game time would need about 120 frames. Real time ends it between
    // frames 55 and 63.
    Frames(55);
    EXPECT_TRUE(camera->movingOut);
    Frames(8);
    EXPECT_FALSE(camera->movingOut);
}

TEST_F(CameraFollowTest, RevivePullOutRaisesTheRequestAndRestoresOnAccept) {
    testsupport::EventCounter requests(Framework::Events::EventNames::OnReviveRequestEvent);
    const glm::vec3 before = camera->transform().position();
    camera->moveOutRevive(Tower(), 0.0f);
    Frames(70);
    EXPECT_EQ(requests.count(), 1);
    camera->ResetCameraRevive();
    // Exact equality: the old position has to be restored as saved, not worked out backwards.
    EXPECT_EQ(camera->transform().position(), before);
}

TEST_F(CameraFollowTest, EmptyViewEndsThePullOutAtOnce) {
    testsupport::EventCounter requests(Framework::Events::EventNames::OnReviveRequestEvent);
    camera->fieldOfView = 0.0f;  // tan 0: the distance is not a number
    const glm::vec3 before = camera->transform().position();
    // Empty bounds over tan 0 give 0/0. The request must still go out, before the call returns, or
    // a revive would wait for a pull-out that never ends.
    camera->moveOutRevive(engine::Bounds{}, 0.0f);
    EXPECT_EQ(requests.count(), 1);
    EXPECT_FALSE(camera->movingOut);
    EXPECT_EQ(camera->transform().position(), before);
}

TEST_F(CameraFollowTest, ANewerStepUpReplacesTheRunningOne) {
    camera->goUp();
    Frame();
    camera->goUp();
    EXPECT_EQ(camera->upRoutineID, 2);
    camera->moveOut(Tower(), 0.0f);
    // Read after moveOut, so only a change made by the last goUp can fail the check.
    const int before = camera->upRoutineID;
    camera->goUp();
    EXPECT_EQ(camera->upRoutineID, before) << "no step up while pulling out";
}

// The menu moves glide from wherever the camera is to their pose, beside the starting one,
// and a move started while another plays takes over from where that one left the camera.
TEST_F(CameraFollowTest, MenuMovesGlideFromWhereTheCameraIsToTheirPose) {
    const glm::vec3 menuPose = kStart + camera->menuMoves.front().offset;
    ASSERT_EQ(camera->menuMoves.front().id, "toMainMenu");
    ASSERT_NE(menuPose, kStart);
    camera->StartAnimationFromCurrentPosition("toMainMenu");
    Frames(12);
    const glm::vec3 halfway = camera->transform().position();
    EXPECT_GT(glm::length(halfway - kStart), 0.01f) << "the move has begun";
    EXPECT_GT(glm::length(menuPose - halfway), 0.01f) << "and is not over in a jump";
    Frames(60);
    EXPECT_LT(glm::length(camera->transform().position() - menuPose), 1e-4f);

    // Back to the run before the menu's move is over: it starts where the camera is.
    camera->StartAnimationFromCurrentPosition("toMainMenu");
    Frames(6);
    const glm::vec3 between = camera->transform().position();
    camera->StartAnimationFromCurrentPosition("toGameplay");
    Frame();
    EXPECT_LT(glm::length(camera->transform().position() - between), 0.2f) << "no jump";
    Frames(60);
    EXPECT_LT(glm::length(camera->transform().position() - kStart), 1e-4f);
}

TEST_F(CameraFollowTest, AMenuMoveRunsOnRealTimeAndAnUnknownIdMovesNothing) {
    engine::Time::SetTimeScale(0.0f);
    camera->StartAnimationFromCurrentPosition("toMainMenu");
    Frames(60);
    EXPECT_LT(
        glm::length(camera->transform().position() - (kStart + camera->menuMoves.front().offset)),
        1e-4f);
    engine::Time::SetTimeScale(1.0f);
    const glm::vec3 before = camera->transform().position();
    camera->StartAnimationFromCurrentPosition("toNowhere");
    Frames(30);
    EXPECT_EQ(camera->transform().position(), before);
}

// The menu moves come from the camera's asset; a bad move is left out with a line in the log and
// the good ones still play.
TEST_F(CameraFollowTest, MenuMovesAreReadFromTheAssetAndABadOneIsLeftOut) {
    testsupport::ScopedDataFolder folder;
    {
        std::ofstream asset(folder.Path() / "camera.json");
        asset << R"({"menuMoves": [
            {"id": "toMainMenu", "offset": {"x": 1.0, "y": 2.0, "z": 3.0}, "duration": 0.4,
             "ease": "quadraticOut"},
            {"id": "toGameplay", "offset": {"x": 0.0, "y": 0.0, "z": 99.0}, "duration": 0.4},
            {"id": "toCharacterSelect", "offset": {"x": 0.0, "y": 0.0}, "duration": 0.4}
        ]})";
    }
    const testsupport::ScopedAssetFolder assets(folder.Path());
    engine::LogCapture capture;
    engine::GameObject& go = engine::CreateGameObject("Menu Camera");
    go.transform().SetPosition(kStart);
    CameraFollow& follow = go.AddComponent<CameraFollow>();
    follow.LoadDesignerValues("camera.json");
    ASSERT_EQ(follow.menuMoves.size(), 1u);
    EXPECT_EQ(follow.menuMoves.front().id, "toMainMenu");
    EXPECT_EQ(follow.menuMoves.front().offset, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(follow.menuMoves.front().ease, tween::Ease::quadraticOut);
    EXPECT_EQ(capture.Lines().size(), 2u) << "one line for the offset out of range, one for the "
                                             "missing z";
    Frame();
    follow.StartAnimationFromCurrentPosition("toMainMenu");
    Frames(40);
    EXPECT_LT(glm::length(go.transform().position() - (kStart + glm::vec3(1.0f, 2.0f, 3.0f))),
              1e-4f);
}

TEST_F(CameraFollowTest, SetZPosForAnimationMovesTheEndOfThatMoveOnly) {
    camera->SetZPosForAnimation(-30.0f, "toMainMenu");
    camera->StartAnimationFromCurrentPosition("toMainMenu");
    Frames(60);
    EXPECT_FLOAT_EQ(camera->transform().position().z, -30.0f);
    camera->StartAnimationFromCurrentPosition("toGameplay");
    Frames(60);
    EXPECT_FLOAT_EQ(camera->transform().position().z, kStart.z);
}

}  // namespace
}  // namespace Kestrow::Pelloran::Gameplay
