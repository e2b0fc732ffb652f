// The score as the player reads it: the HUD's text through real runs of the game scene.

#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/events/GameEventNames.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/RunScore.h"
#include "game/level/GameMode.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelSettings.h"
#include "game/ui/MainMenu.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/engine/store/Prefs.h"
#include "platform/engine/ui/Text.h"
#include "tests/integration/GameSceneFixture.h"
#include "tests/support/EventCounter.h"

namespace Kestrow::Pelloran::Integration {
namespace {

namespace Names = Framework::Events::EventNames;
using Gameplay::RunScore;

class HudScoreTest : public GameSceneFixture {
  protected:
    // What the HUD's score reads (also while the menus hide it).
    static std::string Shown() {
        engine::GameObject* hud = engine::Find("HUD");
        engine::Transform* score = hud != nullptr ? hud->transform().Find("Score") : nullptr;
        const engine::ui::Text* text =
            score != nullptr ? score->gameObject().GetComponent<engine::ui::Text>() : nullptr;
        return text != nullptr ? text->text() : "(no score text)";
    }
    static int Score() { return RunScore::instance->Score(); }

    // Lands the next bar and adds what its perfect landing, if it was one, was worth: the
    // bonus of the streak's stage as it stood before the landing.
    bool LandNextBarCountingBonus(int& bonuses) {
        const Gameplay::Player& p = player();
        const int stage = p.PerfectJumpActiveSequence;
        const int perfectBefore = p.perfectJumpCount;
        if (!LandNextBar()) {
            return false;
        }
        if (p.perfectJumpCount > perfectBefore) {
            bonuses += p.PerfectJumpSequences[static_cast<std::size_t>(stage)].Score;
        }
        return true;
    }

    // Starts the first level of the category of `mode` from the run controller, with the
    // main menu put away as the level select does.
    bool StartFirstLevelOf(Gameplay::GameMode mode) {
        const std::vector<Level::LevelCategory>& categories =
            Level::LevelManager::instance->levelSettings->LevelCategories;
        for (const Level::LevelCategory& category : categories) {
            if (category.Mode != mode || category.Levels.empty()) {
                continue;
            }
            if (UI::MainMenu* menu = UI::MainMenu::instance.get();
                menu != nullptr && menu->isOpen) {
                menu->Close();
            }
            manager().GameStartLevel(category, category.Levels.front());
            Frame();
            return manager().gameStarted;
        }
        return false;
    }
};

TEST_F(HudScoreTest, AnEndlessRunShowsTheOwnersScoreToItsEndAndZeroAfterTheReset) {
    const testsupport::EventCounter deaths(Names::OnDeath);
    StartRun();
    ASSERT_TRUE(manager().gameStarted);
    EXPECT_EQ(Shown(), "0");
    int bonuses = 0;
    for (int landing = 1; landing <= 5; ++landing) {
        SCOPED_TRACE(testing::Message() << "landing " << landing);
        ASSERT_TRUE(LandNextBarCountingBonus(bonuses));
        EXPECT_EQ(Shown(), std::to_string(Score()));
    }
    ASSERT_GT(bonuses, 0) << "the run must hold perfect landings";
    EXPECT_GT(Score(), bonuses) << "and bars at rest";

    ASSERT_TRUE(RunUntil([&] { return deaths.count() > 0; }));
    const int final = Score();
    EXPECT_EQ(Shown(), std::to_string(final));
    EXPECT_EQ(engine::Prefs::GetInt("PPScore", -1), final);
    ASSERT_TRUE(RunUntilReset());
    EXPECT_EQ(Shown(), std::to_string(final)) << "the last run's score until the next starts";

    StartRun();
    ASSERT_TRUE(manager().gameStarted);
    EXPECT_EQ(Score(), 0);
    EXPECT_EQ(Shown(), "0");
}

// A preset level scores no bars and announces no increase, yet its perfect bonuses count and
// the HUD shows them.
TEST_F(HudScoreTest, APerfectJumpsLevelShowsItsBonuses) {
    const testsupport::EventCounter increases(Names::OnScoreIncrease);
    ASSERT_TRUE(StartFirstLevelOf(Gameplay::GameMode::PerfectJumps));
    EXPECT_EQ(Shown(), "0");
    int bonuses = 0;
    for (int landing = 1; landing <= 4; ++landing) {
        SCOPED_TRACE(testing::Message() << "landing " << landing);
        ASSERT_TRUE(LandNextBarCountingBonus(bonuses));
        EXPECT_EQ(Score(), bonuses);
        EXPECT_EQ(Shown(), std::to_string(bonuses));
    }
    EXPECT_GT(bonuses, 0);
    EXPECT_EQ(increases.count(), 0);
}

}  // namespace
}  // namespace Kestrow::Pelloran::Integration
