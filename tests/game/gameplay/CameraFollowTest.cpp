#include <cmath>

#include <gtest/gtest.h>

#include "framework/events/GameEventNames.h"
#include "game/gameplay/CameraFollow.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/engine/time/Time.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/EventCounter.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

class CameraFollowTest : public testsupport::EngineFixture {
  protected:
    CameraFollowTest() {
        engine::GameObject& go = engine::CreateGameObject("Main Camera");
        go.transform().SetPosition({0.0f, 3.0f, -21.5f});
        camera = &go.AddComponent<CameraFollow>();
        camera->finalMoveOutTime = 1.0f;
        camera->finalMoveOutCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        Frame();
    }
    ~CameraFollowTest() override { engine::Time::SetTimeScale(1.0f); }

    // A tower ten levels high standing on the ground.
    static engine::Bounds Tower() {
        return engine::Bounds::FromMinMax({0.0f, 0.0f, 0.0f}, {0.0f, 10.0f, 0.0f});
    }

    CameraFollow* camera = nullptr;
};

TEST_F(CameraFollowTest, TiltGrowsWithTheTower) {
    struct Case {
        int platformsAtRest;
        float tilt;
    };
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
    const float d = 5.0f / std::tan(glm::radians(30.0f));
    EXPECT_NEAR(d, 8.66f, 0.01f);
    const glm::vec3 end = camera->transform().position();
    EXPECT_NEAR(end.z, -d - 12.806f, 1e-4f);
    EXPECT_NEAR(end.y, 5.0f, 1e-4f);
    EXPECT_FALSE(camera->movingOut);
    const float dz = startZ - end.z;
    EXPECT_NEAR(camera->fogStart, camera->cameraFogStart + dz, 1e-3f);
    EXPECT_NEAR(camera->fogEnd, camera->cameraFogEnd + dz, 1e-3f);

    camera->resetDistance();
    EXPECT_FLOAT_EQ(camera->transform().position().z, startZ);
    EXPECT_FLOAT_EQ(camera->fogStart, camera->cameraFogStart);
}

TEST_F(CameraFollowTest, PullOutTakesRealTimeWhenTheGameIsSlowed) {
    engine::Time::SetTimeScale(0.5f);
    camera->moveOut(Tower(), 0.0f);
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
    EXPECT_EQ(camera->transform().position(), before);
}

TEST_F(CameraFollowTest, EmptyViewEndsThePullOutAtOnce) {
    testsupport::EventCounter requests(Framework::Events::EventNames::OnReviveRequestEvent);
    camera->fieldOfView = 0.0f;  // tan 0: the distance is not a number
    const glm::vec3 before = camera->transform().position();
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
    const int before = camera->upRoutineID;
    camera->goUp();
    EXPECT_EQ(camera->upRoutineID, before) << "no step up while pulling out";
}

}  // namespace
}  // namespace Kestrow::Pelloran::Gameplay
