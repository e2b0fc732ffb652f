/*
 * Checks that the HUD's text follows the run's score during play, after the run ends, after a
 * reset and after being hidden. Points go in through RunScore, a frame lets the counter write the
 * text, and the test reads the string back. The tests set gameStarted by hand, so they need no
 * character or bars.
 */
#include <gtest/gtest.h>

#include "game/gameplay/GameManager.h"
#include "game/gameplay/RunScore.h"
#include "game/ui/ScoreCounter.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Text.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScopedDataFolder.h"

namespace Kestrow::Pelloran::UI {
namespace {

// The HUD's score text with its counter, beside the run controller and the score's owner.
class ScoreCounterTest : public testsupport::EngineFixture {
  protected:
    ScoreCounterTest() {
        engine::GameObject& run = engine::CreateGameObject("Run");
        score = &run.AddComponent<Gameplay::RunScore>();
        manager = &run.AddComponent<Gameplay::GameManager>();
        engine::GameObject& hud = engine::CreateGameObject("Score");
        text = &hud.AddComponent<engine::ui::Text>();
        text->SetText("0");
        hud.AddComponent<ScoreCounter>().text = text;
        Frame();
    }

    testsupport::ScopedDataFolder data;
    Gameplay::RunScore* score = nullptr;
    Gameplay::GameManager* manager = nullptr;
    engine::ui::Text* text = nullptr;
};

TEST_F(ScoreCounterTest, ShowsTheRunsScoreFromTheFrameItChanges) {
    manager->gameStarted = true;
    struct Step {
        const char* what;
        int bars;
        int bonus;
        const char* shown;
    };
    // The score carries over from step to step: 1, then 1 + 3 = 4, then 4 + 1 + 1 = 6, then 6 +
    // 12340 = 12346.
    const Step steps[] = {
        {"a bar at rest", 1, 0, "1"},
        {"a perfect bonus", 0, 3, "4"},
        {"both in one frame", 1, 1, "6"},
        {"many digits", 0, 12340, "12346"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        for (int i = 0; i < s.bars; ++i) {
            Gameplay::RunScore::AddBarAtRest(1);
        }
        if (s.bonus > 0) {
            Gameplay::RunScore::AddPerfectBonus(s.bonus);
        }
        Frame();
        EXPECT_EQ(text->text(), s.shown);
        // If this holds while the check above fails, the sum is wrong and not the counter.
        EXPECT_EQ(text->text(), std::to_string(score->Score()));
    }
}

TEST_F(ScoreCounterTest, KeepsTheRunsResultOnceItIsOverAndShowsZeroAfterAReset) {
    manager->gameStarted = true;
    score->SetScore(7);
    // The run ends in the same step as its last point (a level's last bar).
    Gameplay::RunScore::AddBarAtRest(1);
    // No frame runs between the last point and the end, so the counter first meets the 8 with
    // gameStarted already false.
    manager->gameStarted = false;
    Frame();
    EXPECT_EQ(text->text(), "8");
    Gameplay::RunScore::AddBarAtRest(1);
    Frame();
    EXPECT_EQ(text->text(), "8") << "a bar settling after the fall changes nothing on show";

    score->Reset();
    Frame();
    EXPECT_EQ(text->text(), "0");
}

TEST_F(ScoreCounterTest, AHiddenCounterShowsTheScoreWhenItComesBack) {
    manager->gameStarted = true;
    // The counter is on the same object as the text, so it is switched off too while the score
    // goes to 5.
    text->gameObject().SetActive(false);
    score->SetScore(5);
    Frame();
    text->gameObject().SetActive(true);
    EXPECT_EQ(text->text(), "5") << "shown as it comes back, before its next frame";
}

}  // namespace
}  // namespace Kestrow::Pelloran::UI
