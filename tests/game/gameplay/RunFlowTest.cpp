#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "framework/events/GameEventNames.h"
#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/level/Platform.h"
#include "modules/revive/ReviveManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/ScriptedInput.h"
#include "platform/engine/physics/ContactPoint.h"
#include "platform/engine/store/Prefs.h"
#include "platform/publisher/PublisherSdk.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/EventCounter.h"
#include "tests/support/ScopedDataFolder.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

namespace Names = Framework::Events::EventNames;

// The run controller, the character, the camera and the revive answer without a tower: a death
// with a revive on offer must still end the run and come back to the menu's reset.
class RunFlowTest : public testsupport::EngineFixture {
  protected:
    RunFlowTest() {
        publisher::PublisherSdk::Reset();
        input = &engine::Input::Install(std::make_unique<engine::ScriptedInput>());
        engine::CreateGameObject("Revive").AddComponent<Module::Revive::ReviveManager>();
        engine::GameObject& character = engine::CreateGameObject("Character");
        character.transform().SetPosition({0.0f, 1.0f, -8.7f});
        player = &character.AddComponent<Player>();
        player->jumpAnimationCurve = engine::AnimationCurve(
            {{0.0f, 0.0f, 4.0f, 4.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -4.0f, -4.0f}});
        engine::GameObject& cam = engine::CreateGameObject("Main Camera");
        cam.transform().SetPosition({0.0f, 4.0f, -21.5f});
        camera = &cam.AddComponent<CameraFollow>();
        camera->finalMoveOutTime = 0.5f;
        manager = &engine::CreateGameObject("Run").AddComponent<GameManager>();
        manager->playerGO = &character;
        manager->resetTime = 1.0f;
        Frame();
    }

    void KillFromTheSide() {
        engine::GameObject& bar = engine::CreateGameObject("Bar");
        bar.transform().SetPosition({0.0f, 1.0f, 0.0f});
        bar.AddComponent<Level::Platform>();
        engine::ContactPoint point{};
        engine::Collision contact;
        contact.gameObject = &bar;
        contact.transform = &bar.transform();
        contact.root = &bar.transform();
        contact.contacts = std::span<const engine::ContactPoint>(&point, 1);
        player->OnCollisionEnter(contact);
    }

    testsupport::ScopedDataFolder data;
    engine::ScriptedInput* input = nullptr;
    Player* player = nullptr;
    CameraFollow* camera = nullptr;
    GameManager* manager = nullptr;
};

TEST_F(RunFlowTest, DeathWithoutARewardedVideoEndsTheRunAndResets) {
    testsupport::EventCounter gameEnd(Names::OnGameEnd, 1);
    testsupport::EventCounter deaths(Names::OnDeath);

    manager->GameStart();
    EXPECT_TRUE(manager->gameStarted);
    input->TapNextFrame();
    Frame();
    EXPECT_EQ(player->jumpCount, 1) << "a tap during a run jumps";

    KillFromTheSide();
    EXPECT_TRUE(player->waitingBeforeRevive);
    EXPECT_TRUE(camera->movingOut) << "the camera pulls out for the revive offer";
    Frames(40);
    EXPECT_FALSE(player->waitingBeforeRevive) << "no video: the offer failed at once";
    EXPECT_FALSE(manager->gameStarted);
    EXPECT_EQ(deaths.count(), 1);
    EXPECT_EQ(engine::Prefs::GetInt("PPAverageCount"), 1);
    EXPECT_EQ(gameEnd.count(), 0) << "the reset waits resetTime after the game over";
    Frames(70);
    EXPECT_EQ(gameEnd.count(), 1);

    manager->GameStart();
    input->TapNextFrame();
    Frame();
    EXPECT_EQ(player->jumpCount, 1) << "the next run starts afresh and its taps jump";
}

TEST_F(RunFlowTest, ATapOnAUiControlDoesNotJump) {
    manager->GameStart();
    engine::Input::SetUIHitTest([](glm::vec2 /*position*/) { return true; });
    input->TapNextFrame();
    Frame();
    EXPECT_EQ(player->jumpCount, 0);
    engine::Input::SetUIHitTest({});
    input->TapNextFrame();
    Frame();
    EXPECT_EQ(player->jumpCount, 1);
}

TEST_F(RunFlowTest, AfterAUsedReviveTheNextDeathEndsTheRunAtOnce) {
    manager->GameStart();
    player->reviveUsed = true;
    KillFromTheSide();
    EXPECT_FALSE(player->waitingBeforeRevive);
    EXPECT_FALSE(manager->gameStarted);
}

}  // namespace
}  // namespace Kestrow::Pelloran::Gameplay
