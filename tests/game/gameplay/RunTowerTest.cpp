#include <gtest/gtest.h>

#include "framework/events/GameEventNames.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/RunScore.h"
#include "game/level/ChunksManager.h"
#include "platform/engine/math/Random.h"
#include "platform/publisher/PublisherSdk.h"
#include "scenes/GameScene.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/EventCounter.h"
#include "tests/support/ScopedDataFolder.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

// The game scene as the program builds it, on the real tower and physics: a character that
// never jumps stands on the ground until the first bar, which swings in at its body's level,
// sweeps into it from the side. Nothing came to rest, so nothing scored.
class RunTowerTest : public testsupport::EngineFixture {
  protected:
    RunTowerTest() {
        publisher::PublisherSdk::Reset();
        engine::Random::InitState(7);
        Scenes::GameScene::Register(engine());
        engine().LoadScene(Scenes::GameScene::kName);
        player = Player::Instance.get();
        manager = GameManager::instance.get();
        // A player who has played before: a new player's first bar waits for the first tap.
        Level::ChunksManager::instance->guideFirstRun = false;
        Frame();
    }

    testsupport::ScopedDataFolder data;
    Player* player = nullptr;
    GameManager* manager = nullptr;
};

TEST_F(RunTowerTest, ACharacterThatNeverJumpsIsHitFromTheSide) {
    testsupport::EventCounter deaths(Framework::Events::EventNames::OnDeath);
    manager->GameStart();
    for (int frame = 0; frame < 60 * 10 && deaths.count() == 0; ++frame) {
        Frame();
    }
    EXPECT_EQ(deaths.count(), 1);
    EXPECT_FALSE(manager->gameStarted);
    EXPECT_EQ(player->jumpCount, 0);
    ASSERT_TRUE(RunScore::instance);
    EXPECT_EQ(RunScore::instance->Score(), 0);
}

}  // namespace
}  // namespace Kestrow::Pelloran::Gameplay
