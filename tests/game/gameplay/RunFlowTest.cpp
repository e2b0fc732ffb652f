/*
 * Plays runs from start to finish with the real run controller, character, camera and revive
 * manager, fed by scripted taps and a hand-made collision instead of a tower. The fixture wires
 * these objects together and steps one frame. A test then calls GameStart, taps or kills the
 * character, and steps frames until the outcome is due. Results are read from public fields, from
 * the preferences and from the events sent.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventNames.h"
#include "framework/events/NotifyEvent.h"
#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/RunScore.h"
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
        // Input takes ownership of the scripted source, so the pointer kept here only observes it
        // and must not be deleted.
        input = &engine::Input::Install(std::make_unique<engine::ScriptedInput>());
        engine::CreateGameObject("Revive").AddComponent<Module::Revive::ReviveManager>();
        engine::GameObject& character = engine::CreateGameObject("Character");
        character.transform().SetPosition({0.0f, 1.0f, -8.7f});
        player = &character.AddComponent<Player>();
        // The keys follow the parabola 4t(1 - t): height 0, 1 and 0 at times 0, 0.5 and 1, with
        // slopes 4, 0 and -4.
        player->jumpAnimationCurve = engine::AnimationCurve(
            {{0.0f, 0.0f, 4.0f, 4.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -4.0f, -4.0f}});
        engine::GameObject& cam = engine::CreateGameObject("Main Camera");
        cam.transform().SetPosition({0.0f, 4.0f, -21.5f});
        camera = &cam.AddComponent<CameraFollow>();
        camera->finalMoveOutTime = 0.5f;
        manager = &engine::CreateGameObject("Run").AddComponent<GameManager>();
        manager->playerGO = &character;
        manager->resetTime = 1.0f;
        // Stepped last, once the fields above are set, so no frame runs with a half-wired
        // controller.
        Frame();
    }

    // Hands the collision straight to the player, so no physics step is needed. The bar sits at
    // the character's starting height of 1, and the contact point keeps its default values. The
    // bar stays in the world after the call.
    void KillFromTheSide() {
        engine::GameObject& bar = engine::CreateGameObject("Bar");
        bar.transform().SetPosition({0.0f, 1.0f, 0.0f});
        bar.AddComponent<Level::Platform>();
        engine::ContactPoint point{};
        engine::Collision contact;
        contact.gameObject = &bar;
        contact.transform = &bar.transform();
        contact.root = &bar.transform();
        // The span only views the local point, so this collision is valid no longer than the call
        // below.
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
    // The tap is only queued here; the following Frame delivers it.
    input->TapNextFrame();
    Frame();
    EXPECT_EQ(player->jumpCount, 1) << "a tap during a run jumps";

    KillFromTheSide();
    EXPECT_TRUE(player->waitingBeforeRevive);
    EXPECT_TRUE(camera->movingOut) << "the camera pulls out for the revive offer";
    // At 60 frames a second this is about 0.67 s: past the 0.5 s camera move, yet short of the 1 s
    // reset that must still be pending below.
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
    // One, not two: the jump of the first run is no longer counted.
    EXPECT_EQ(player->jumpCount, 1) << "the next run starts afresh and its taps jump";
}

// The end-of-run chain tells its high-score link what to weigh: an endless run's score and
// the best it had to beat (read before the run's own score is written); a run given up from
// the pause menu carries the single 1, which the link hands on.
TEST_F(RunFlowTest, TheEndOfRunChainCarriesTheScoreAndTheBestToBeat) {
    struct Case {
        const char* what;
        int best;
        int score;
        bool quit;
        std::vector<int> carried;
    };
    // The first row pins the order of the writes: were the new score saved before the event, the
    // chain would carry 75 and 75 instead of 75 and 40.
    const std::vector<Case> cases{
        {"a new best", 40, 75, false, {75, 40}},
        {"below the best", 90, 75, false, {75, 90}},
        {"level with the best", 75, 75, false, {75, 75}},
        {"a run given up", 40, 75, true, {1}},
    };
    auto& score = manager->gameObject().AddComponent<RunScore>();
    // The first link of the chain, which only looks.
    struct Link {
        std::vector<int> carried;
        void Hear(const void* /*sender*/, const Framework::Events::GameEventArgs& args) {
            carried.clear();
            for (std::size_t at = 0; at < args.Count(); ++at) {
                // An argument that yields no int is recorded as -1, so it shows up as a mismatch
                // instead of being dropped.
                carried.push_back(args.GetInt(at).value_or(-1));
            }
        }
    } link;
    // Declared after link, so it is destroyed first and the handler never outlives its target.
    const Framework::Events::EventSubscription subscription =
        Framework::Events::EventSubscription::SubscribeWithPriority(
            Names::OnGameEnd, Framework::Events::NotifyEvent::Bind<&Link::Hear>(link), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a run that sent no event could pass on the arguments of the previous case.
        link.carried.clear();
        engine::Prefs::SetInt(RunScore::kHighScoreKey, c.best);
        manager->GameStart();
        score.SetScore(c.score);
        if (c.quit) {
            manager->exitRun();
        } else {
            // With the revive spent, the death ends the run without an offer, and the 200 frames
            // only have to outlast resetTime. The quit branch steps no frames, so its event must
            // arrive within exitRun.
            player->reviveUsed = true;
            KillFromTheSide();
            Frames(200);
        }
        EXPECT_EQ(link.carried, c.carried);
    }
}

TEST_F(RunFlowTest, ATapOnAUiControlDoesNotJump) {
    manager->GameStart();
    engine::Input::SetUIHitTest([](glm::vec2 /*position*/) { return true; });
    input->TapNextFrame();
    Frame();
    EXPECT_EQ(player->jumpCount, 0);
    // An empty function takes the hit test away again. The count then reaches 1, not 2, so the
    // blocked tap was not saved up.
    engine::Input::SetUIHitTest({});
    input->TapNextFrame();
    Frame();
    EXPECT_EQ(player->jumpCount, 1);
}

TEST_F(RunFlowTest, AfterAUsedReviveTheNextDeathEndsTheRunAtOnce) {
    manager->GameStart();
    player->reviveUsed = true;
    KillFromTheSide();
    // No frame is stepped after the collision, so the run has to end inside the collision call
    // itself.
    EXPECT_FALSE(player->waitingBeforeRevive);
    EXPECT_FALSE(manager->gameStarted);
}

}  // namespace
}  // namespace Kestrow::Pelloran::Gameplay
