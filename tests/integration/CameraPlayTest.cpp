#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "framework/events/GameEventManager.h"
#include "framework/events/GameEventNames.h"
#include "framework/stats/StatManager.h"
#include "framework/stats/StatValue.h"
#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/level/ChunksManager.h"
#include "modules/revive/ReviveManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/time/Time.h"
#include "tests/integration/GameSceneFixture.h"

namespace Kestrow::Pelloran::Integration {
namespace {

using Framework::Stats::StatManager;
using Framework::Stats::StatValue;
using Gameplay::CameraFollow;

constexpr float kDegreesPerRadian = 180.0f / std::numbers::pi_v<float>;

class CameraPlayTest : public GameSceneFixture {
  protected:
    CameraFollow& camera() const { return *CameraFollow::instance; }
    engine::Transform& cameraTransform() const { return camera().transform(); }
};

// The downward tilt the camera settles at after steps up on a tower with that many rests:
// nothing up to 5, growing over the next 20, 10 degrees from 25 on.
struct TiltCase {
    int platformsAtRest;
    float tiltDegrees;
};

void PrintTo(const TiltCase& c, std::ostream* out) {
    *out << c.platformsAtRest << " bars at rest tilt " << c.tiltDegrees << " degrees";
}

class CameraTiltTest : public CameraPlayTest, public ::testing::WithParamInterface<TiltCase> {};

TEST_P(CameraTiltTest, StepsUpSettleTheCameraAtTheTowersTilt) {
    const TiltCase c = GetParam();
    chunks().currentPlatformsCount = c.platformsAtRest;
    // Each step up turns the camera part of the way; a few in a row leave it at the tilt.
    constexpr int kStepsUp = 8;
    constexpr int kFramesPerStep = 30;
    for (int i = 0; i < kStepsUp; ++i) {
        camera().goUp();
        Frames(kFramesPerStep);
    }
    float pitch = cameraTransform().eulerAngles().x;
    if (pitch > 180.0f) {
        pitch -= 360.0f;
    }
    EXPECT_NEAR(pitch, c.tiltDegrees, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Towers, CameraTiltTest,
                         ::testing::Values(TiltCase{0, 0.0f}, TiltCase{5, 0.0f}, TiltCase{15, 5.0f},
                                           TiltCase{25, 10.0f}, TiltCase{60, 10.0f}),
                         [](const ::testing::TestParamInfo<TiltCase>& c) {
                             return std::to_string(c.param.platformsAtRest) + "BarsAtRest";
                         });

// When the character falls the camera backs off until the tower's height fills the view
// (d = h / 2 / tan(fov / 2)), plus its offset, and the fog moves out by the same distance.
// It stays there while the revive offer waits for its answer; the refusal ends the run and
// the reset brings the camera back for the next one.
TEST_F(CameraPlayTest, AFallPullsOutUntilTheTowerFillsTheView) {
    // Nobody answers the revive request, so the camera is seen parked where it pulled out.
    engine::Destroy(*engine::FindObjectOfType<Module::Revive::ReviveManager>());
    StartRun();
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(LandNextBar()) << "landing " << i + 1;
    }
    ASSERT_TRUE(RunUntil([&] { return camera().movingOut; }));
    // The pull-out's first frame starts from where the camera is (its curve starts at 0).
    const float startZ = cameraTransform().position().z;
    const engine::Bounds tower = chunks().calculateContainerBoundsEndless();
    const float height = tower.size().y;
    ASSERT_GT(height, 0.0f);

    ASSERT_TRUE(RunUntil([&] { return !camera().movingOut; }, 60 * 3));
    const float halfView = std::tan(camera().fieldOfView / 2.0f / kDegreesPerRadian);
    const float distance = height * 0.5f / halfView;
    const glm::vec3 at = cameraTransform().position();
    // A tower this short would draw the camera in past its start; it stops there instead.
    EXPECT_NEAR(at.z, std::min(-distance + camera().offset.z, camera().startPos.z), 1e-3f);
    EXPECT_NEAR(at.y, tower.min().y + height * 0.5f + camera().offset.y, 1e-3f);
    EXPECT_NEAR(cameraTransform().eulerAngles().x, 0.0f, 1e-3f) << "looking straight along z";
    const float dz = startZ - at.z;
    EXPECT_NEAR(camera().fogStart, camera().cameraFogStart + dz, 1e-3f);
    EXPECT_NEAR(camera().fogEnd, camera().cameraFogEnd + dz, 1e-3f);
    EXPECT_TRUE(manager().gameStarted) << "the run waits for the revive answer";

    Framework::Events::GameEventManager::Instance().Notify(
        Framework::Events::EventNames::OnReviveUnsuccessful);
    ASSERT_TRUE(RunUntil([&] { return !manager().gameStarted; }, 2));
    ASSERT_TRUE(RunUntilReset());
    Frame();
    // Back at the start, or already gliding from it to the menu's pose.
    const glm::vec3 start = camera().startPos;
    const glm::vec3 menuPose = start + camera().menuMoves.front().offset;
    const glm::vec3 here = cameraTransform().position();
    EXPECT_NEAR(glm::length(here - start) + glm::length(menuPose - here),
                glm::length(menuPose - start), 1e-3f);
    EXPECT_FLOAT_EQ(camera().fogStart, camera().cameraFogStart);
}

// The killing hit holds the character against the bar for a moment while the game clock runs
// on; then it flies off spinning and the camera keeps it in the picture (its whole body, seen
// through the scene's own camera) for the watch that starts the pull-out.
TEST_F(CameraPlayTest, TheCharacterTumblesOffInShotThroughItsDeath) {
    constexpr float kBodyRadius = 0.5f;
    StartRun();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(LandNextBar()) << "landing " << i + 1;
    }
    ASSERT_TRUE(RunUntil([&] { return !player().canUpdate; }));
    ASSERT_TRUE(player().inHitStop());
    ASSERT_TRUE(camera().watchingDeath());
    const engine::render::Camera* lens =
        camera().gameObject().GetComponent<engine::render::Camera>();
    ASSERT_NE(lens, nullptr);
    // What the player sees: the model the eyes sit on, flying apart from the body.
    ASSERT_FALSE(player().eyes.empty());
    const engine::Transform& model = *player().eyes.front()->transform().parent();
    const glm::vec3 hitAt = player().VisiblePosition();
    const glm::quat hitTurn = model.rotation();

    const float clockAtHit = engine::Time::time();
    int held = 0;
    while (player().inHitStop() && held < 60) {
        Frame();
        ++held;
        EXPECT_LT(glm::length(model.position() - hitAt), 1e-4f) << "held, frame " << held;
    }
    EXPECT_NEAR(static_cast<float>(held) / 60.0f, player().hitStopTime, 1.0f / 60.0f);
    EXPECT_GT(engine::Time::time(), clockAtHit) << "the game clock runs through the hit-stop";

    float flown = 0.0f;
    float turned = 0.0f;
    int watched = held;
    while (camera().watchingDeath() && watched < 60 * 5) {
        Frame();
        ++watched;
        const glm::mat4 view = lens->viewProjectionMatrix(engine::render::Screen::viewport());
        const glm::vec3 body = player().VisiblePosition();
        EXPECT_LT(glm::length(model.position() - body), 1e-3f) << "the model is what is seen";
        for (const glm::vec2 side :
             {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)}) {
            const glm::vec4 clip =
                view * glm::vec4(body + kBodyRadius * glm::vec3(side, 0.0f), 1.0f);
            ASSERT_GT(clip.w, 0.0f) << "frame " << watched;
            EXPECT_LE(std::abs(clip.x / clip.w), 1.0f) << "frame " << watched;
            EXPECT_LE(std::abs(clip.y / clip.w), 1.0f) << "frame " << watched;
        }
        flown = std::max(flown, glm::length(body - hitAt));
        const float dot = std::abs(glm::dot(hitTurn, model.rotation()));
        turned = std::max(turned, 2.0f * std::acos(std::min(dot, 1.0f)) * kDegreesPerRadian);
    }
    EXPECT_FALSE(camera().watchingDeath());
    EXPECT_GT(watched, 30) << "the fall is watched for a while";
    EXPECT_GT(flown, 2.0f) << "knocked away";
    EXPECT_GT(turned, 90.0f) << "spinning";
}

// The main menu glides the camera to its pose beside the run's; Play glides it back.
TEST_F(CameraPlayTest, TheMenuAndTheRunGlideTheCameraToTheirPoses) {
    const glm::vec3 start = camera().startPos;
    const glm::vec3 menuPose = start + camera().menuMoves.front().offset;
    const auto near = [&](glm::vec3 pose) {
        return glm::length(cameraTransform().position() - pose) < 1e-3f;
    };
    ASSERT_TRUE(RunUntil([&] { return near(menuPose); }, 60 * 2)) << "the menu's pose";
    StartRun();
    EXPECT_FALSE(near(start)) << "a glide, not a cut";
    ASSERT_TRUE(RunUntil([&] { return near(start); }, 60)) << "the run's pose";
}

// --- The delayed stat save, written by its worker while the game plays on ------------------

class StatSavePlayTest : public GameSceneFixture {
  protected:
    static int StoredInt(const char* key) { return StatValue::Load(key).GetValue<int>(); }
    static int LiveInt(const char* name) {
        return StatManager::Instance().GetStatValue(name).GetValue<int>();
    }
};

// The save is a copy taken on the main thread when its delay ends; the worker writes that
// copy while the next frames change the stats, so what lands on disk is the state of one
// moment, never a mix.
TEST_F(StatSavePlayTest, ADelayedSaveWritesTheStatsOfItsMomentWhileTheRunGoesOn) {
    StartRun();
    ASSERT_TRUE(LandNextBar());
    ASSERT_TRUE(LandNextBar());
    StatManager::Instance().SaveAllStatsAsyncDelay(0.0f);
    // The delay ends in the next frame's sequences; the copy is of that frame.
    Frame();
    const int scoreAtSave = LiveInt("Score");
    ASSERT_GT(scoreAtSave, 0);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(LandNextBar());
    }
    ASSERT_GT(LiveInt("Score"), scoreAtSave);
    StatManager::Instance().FlushPendingSaves();
    EXPECT_EQ(StoredInt("ScoreValue"), scoreAtSave);
    EXPECT_EQ(StoredInt("TotalRunsValue"), 0);
}

TEST_F(StatSavePlayTest, TheSaveAfterAGameOverLandsWhileTheNextRunIsPlayed) {
    const int score = PlayRunToDeath(3);
    ASSERT_GT(score, 0);
    ASSERT_TRUE(RunUntilReset());
    StartRun();
    ASSERT_TRUE(LandNextBar());
    StatManager::Instance().FlushPendingSaves();
    EXPECT_EQ(StoredInt("TotalRunsValue"), 1);
    EXPECT_EQ(StoredInt("TopScoreValue"), score);
    EXPECT_EQ(LiveInt("TotalRuns"), 1);
}

}  // namespace
}  // namespace Kestrow::Pelloran::Integration
