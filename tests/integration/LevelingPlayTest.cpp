// The level progression played through the real game scene: the cohort that switches it on,
// the saved level, the height of each level's tower, the level score and perfect bonus, a
// level's top carrying the run into the next without the menu, and a death starting the
// level afresh.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "framework/events/GameEventNames.h"
#include "framework/saving/SaveManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/RunScore.h"
#include "game/gameplay/ScoreIndicator.h"
#include "game/gameplay/ScoreIndicatorManager.h"
#include "game/gameplay/ScoreIndicatorOffset.h"
#include "game/gameplay/WorldLabel.h"
#include "game/level/ChunksManager.h"
#include "game/level/LevelingManager.h"
#include "game/ui/MainMenu.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/localization/Localize.h"
#include "tests/integration/GameSceneFixture.h"
#include "tests/support/EventCounter.h"

namespace Kestrow::Pelloran::Integration {
namespace {

using Framework::Saving::SaveManager;
using Gameplay::ScoreIndicator;
using Level::LevelingManager;
using Kind = ScoreIndicator::IndicatorStat;

// Frames a marker takes to come out at its height once a run is on.
constexpr int kSettleFrames = 5;

// The level the scene starts at, as the save layer holds it (none: nothing saved).
struct Saved {
    std::optional<int> level;
};

class LevelingPlayTest : public GameSceneFixture {
  protected:
    // A scene of the progression's cohort, started (its first frame played) with `saved`.
    void LoadLeveling(Saved saved, std::string cohortName = std::string(LevelingManager::kCohort)) {
        if (saved.level) {
            SaveManager::Save(*saved.level, LevelingManager::currentLevelSaveKey);
        } else {
            SaveManager::Delete(LevelingManager::currentLevelSaveKey);
        }
        cohort = std::move(cohortName);
        // The "+N" copies outlive a scene, but their texts are drawn on the scene's label
        // layer and go with it: the scene loaded here makes them afresh.
        for (engine::Ref<engine::GameObject>& copy : Gameplay::Player::bonusTextPool.copies) {
            if (copy) {
                engine::Destroy(*copy);
            }
            copy.Reset();
        }
        LoadScene(kSeed);
        Frame();
    }

    static LevelingManager& Leveling() {
        EXPECT_TRUE(LevelingManager::Instance);
        return *LevelingManager::Instance;
    }

    static bool PanelShown() {
        const engine::GameObject* panel = Leveling().progressBarParent.get();
        return panel != nullptr && panel->activeInHierarchy();
    }

    static std::string Text(const engine::Ref<engine::ui::Text>& text) {
        return text ? std::string(text->text()) : std::string("(none)");
    }

    // The "Leveling" progression events of the analytics file, as "Start 1", "Complete 1"…
    static std::vector<std::string> ProgressionEvents() {
        std::vector<std::string> found;
        for (const std::string& line : analytics::AnalyticsService::ReadBack()) {
            const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
            if (event.is_object() && event.value("kind", "") == "progression" &&
                event.value("p1", "") == LevelingManager::kAnalyticsProgression) {
                found.push_back(event.value("status", "") + " " + event.value("p2", ""));
            }
        }
        return found;
    }

    static ScoreIndicator* Marker(Kind kind) {
        const auto found = ScoreIndicator::indicators.find(kind);
        return found != ScoreIndicator::indicators.end() ? found->second.get() : nullptr;
    }

    static bool MarkerShown(Kind kind) {
        const ScoreIndicator* marker = Marker(kind);
        const engine::GameObject* sign = marker != nullptr ? marker->Child() : nullptr;
        return sign != nullptr && sign->activeInHierarchy();
    }

    // Lets the markers come out beside the tower once the menu has gone.
    void Settle() {
        RunUntil([] { return !Gameplay::ScoreIndicatorManager::MenusCoverTheRun(); });
        RunUntil([] { return false; }, kSettleFrames);
    }

    // Plays level 1 to its top (four bars landed, the fifth jumped on) and waits for the
    // next level to start by itself; the score the next level starts from, or -1.
    int ContinueIntoLevelTwo() {
        for (int bar = 0; bar < 4; ++bar) {
            if (!LandNextBar()) {
                return -1;
            }
        }
        if (!JumpNextBar() || !RunUntil([] { return Leveling().currentLevel == 2; }) ||
            !RunUntil([&] { return manager().gameStarted; })) {
            return -1;
        }
        Settle();
        return chunks().Score();
    }

    // The texts of the "+N" copies over the character.
    static std::vector<std::string> BonusTexts() {
        std::vector<std::string> shown;
        for (const engine::Ref<engine::GameObject>& copy : Gameplay::Player::bonusTextPool.copies) {
            const Gameplay::WorldLabel* label =
                copy ? copy->GetComponentInChildren<Gameplay::WorldLabel>(true) : nullptr;
            if (label != nullptr && label->label() != nullptr) {
                shown.emplace_back(label->label()->text());
            }
        }
        return shown;
    }
};

TEST_F(LevelingPlayTest, TheSavedLevelSetsTheTowerTheBarAndTheNumbers) {
    struct Case {
        const char* name;
        Saved saved;
        int level;
        int bars;
    };
    const std::vector<Case> cases{
        {"a new player plays level 1 of 5 bars", {}, 1, 5},
        {"level 4 needs 11 bars", {4}, 4, 11},
        {"a saved level 6 starts at 6 with 15 bars", {6}, 6, 15},
        {"a saved level of 0 is not a level", {0}, 1, 5},
        {"nor is a negative one", {-3}, 1, 5},
    };
    for (const Case& tried : cases) {
        SCOPED_TRACE(tried.name);
        LoadLeveling(tried.saved);
        ASSERT_TRUE(Leveling().IsLevelingActive());
        EXPECT_EQ(Leveling().currentLevel, tried.level);
        EXPECT_EQ(Leveling().GetAmountOfStacks(), tried.bars);
        EXPECT_EQ(manager().levelNumber, tried.bars);
        ASSERT_TRUE(Leveling().levelSlider);
        EXPECT_FLOAT_EQ(Leveling().levelSlider->maxValue, static_cast<float>(tried.bars));
        EXPECT_FLOAT_EQ(Leveling().levelSlider->value(), 0.0f);
        EXPECT_EQ(Text(Leveling().currentLevelText), std::to_string(tried.level));
        EXPECT_EQ(Text(Leveling().nextLevelText), std::to_string(tried.level + 1));
        EXPECT_FALSE(PanelShown()) << "the bar comes in with a run";
        StartRun();
        EXPECT_EQ(chunks().order.size(), static_cast<std::size_t>(tried.bars))
            << "a level's tower is all of it, however many bars an endless run keeps ahead";
        EXPECT_TRUE(PanelShown());
    }
}

TEST_F(LevelingPlayTest, AnotherCohortPlaysTheEndlessRunWithTheNeutralValues) {
    LoadLeveling({6}, "Currency");
    ASSERT_TRUE(LevelingManager::Instance);
    EXPECT_FALSE(Leveling().IsLevelingActive());
    EXPECT_FALSE(Leveling().IsStillAlive());
    EXPECT_EQ(Leveling().BaseScore(), 1);
    EXPECT_EQ(Leveling().PerfectJumpScore(), 0);
    EXPECT_EQ(Leveling().GetPointCount(), 50);
    const int endless = manager().levelNumber;
    StartRun();
    EXPECT_GT(chunks().order.size(), static_cast<std::size_t>(Leveling().GetAmountOfStacks()))
        << "the saved level does not cut the endless tower down";
    EXPECT_EQ(manager().levelNumber, endless);
    Leveling().ShowPanel();
    EXPECT_FALSE(PanelShown());
    ASSERT_TRUE(LandNextBar());
    EXPECT_EQ(chunks().Score(), 1);
    EXPECT_TRUE(ProgressionEvents().empty());
}

TEST_F(LevelingPlayTest, AtLevelThreeABarScoresThreeAndAPerfectLandingItsStagePlusTwo) {
    LoadLeveling({3});
    // A first stage worth 2, so the bonus the label shows (+4) differs from the stage's.
    player().PerfectJumpSequences.front().Score = 2;
    StartRun();
    ASSERT_TRUE(LandNextBar());
    ASSERT_EQ(player().perfectJumpCount, 0) << "a first landing only starts a streak";
    EXPECT_EQ(chunks().Score(), 3);
    ASSERT_TRUE(LandNextBar());
    ASSERT_EQ(player().perfectJumpCount, 1) << "the careful player's second landing is perfect";
    EXPECT_EQ(chunks().Score(), 3 + 3 + 4) << "the bonus paid is the bonus shown";
    const std::vector<std::string> bonuses = BonusTexts();
    EXPECT_NE(std::find(bonuses.begin(), bonuses.end(), "+4"), bonuses.end());
    EXPECT_EQ(std::find(bonuses.begin(), bonuses.end(), "+2"), bonuses.end());
    // The bar glides to each landing within its tenth of a second (a few frames).
    EXPECT_TRUE(RunUntil([] { return Leveling().ShownProgress() == 2.0f; }, 12));
}

TEST_F(LevelingPlayTest, ALevelsTopGoesOnIntoTheNextLevelWithoutTheMenuAndKeepsTheScore) {
    LoadLeveling({});
    const testsupport::EventCounter runEnds(Framework::Events::EventNames::UpdateScore);
    StartRun();
    for (int bar = 0; bar < 4; ++bar) {
        ASSERT_TRUE(LandNextBar()) << "bar " << bar;
    }
    // The character lands on the level's top and the level is won there.
    ASSERT_TRUE(JumpNextBar());
    ASSERT_TRUE(RunUntil([] { return Leveling().currentLevel == 2; }));
    const int score = chunks().Score();
    EXPECT_GE(score, 5);
    EXPECT_EQ(Leveling().currentLevel, 2);
    EXPECT_EQ(SaveManager::Load<int>(LevelingManager::currentLevelSaveKey), 2);
    EXPECT_FALSE(manager().gameStarted);

    bool menuSeen = false;
    ASSERT_TRUE(RunUntil([&] {
        menuSeen = menuSeen || (UI::MainMenu::instance && UI::MainMenu::instance->isOpen);
        return manager().gameStarted;
    })) << "the next level starts by itself";
    EXPECT_FALSE(menuSeen);
    EXPECT_EQ(runEnds.count(), 0) << "a level won is not a run's end";
    EXPECT_EQ(chunks().Score(), score);
    EXPECT_EQ(manager().levelNumber, 7);
    EXPECT_EQ(chunks().order.size(), 7u);
    EXPECT_TRUE(PanelShown());
    EXPECT_FLOAT_EQ(Leveling().levelSlider->maxValue, 7.0f);
    EXPECT_FLOAT_EQ(Leveling().levelSlider->value(), 0.0f);
    EXPECT_EQ(Text(Leveling().currentLevelText), "2");
    EXPECT_EQ(Text(Leveling().nextLevelText), "3");
    EXPECT_EQ(ProgressionEvents(), (std::vector<std::string>{"Start 1", "Complete 1", "Start 2"}));

    ASSERT_TRUE(LandNextBar());
    EXPECT_EQ(chunks().Score() - score, 2) << "a bar of level 2 scores 2 (a first landing)";
}

TEST_F(LevelingPlayTest, ADeathStartsTheSameLevelAgainFromAScoreOfZero) {
    LoadLeveling({2});
    ASSERT_GT(PlayRunToDeath(2), 0);
    EXPECT_FALSE(Leveling().IsStillAlive());
    ASSERT_TRUE(RunUntilReset());
    StartRun();
    EXPECT_EQ(chunks().Score(), 0);
    EXPECT_EQ(Leveling().currentLevel, 2);
    EXPECT_EQ(manager().levelNumber, 7);
    EXPECT_EQ(chunks().order.size(), 7u);
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(RunUntil([] { return Leveling().ShownProgress() == 0.0f; }, 60));
    EXPECT_EQ(ProgressionEvents(), (std::vector<std::string>{"Start 2", "Fail 2", "Start 2"}));
}

// Quitting from the pause menu gives the level up: the main menu comes back rather than the
// level starting again, and the next run starts the level afresh.
TEST_F(LevelingPlayTest, ALevelGivenUpBringsTheMenuBack) {
    LoadLeveling({3});
    StartRun();
    ASSERT_TRUE(LandNextBar());
    ASSERT_GT(chunks().Score(), 0);
    manager().exitRun();
    ASSERT_TRUE(RunUntil([] { return UI::MainMenu::instance && UI::MainMenu::instance->isOpen; }))
        << "the menu comes back";
    EXPECT_FALSE(manager().gameStarted);
    EXPECT_TRUE(RunUntil([] { return !PanelShown(); })) << "and the bar leaves under it";
    EXPECT_FALSE(manager().gameStarted) << "the level does not start by itself";
    StartRun();
    EXPECT_EQ(chunks().Score(), 0);
    EXPECT_EQ(Leveling().currentLevel, 3);
}

// The next level starts from the score reached, so a record a few points above it would be
// passed within a bar or two of the new tower: such a marker is put away for the level, while
// one far above still stands. The best is 14: above the top of level 1 (5 bars) and less than
// levelUpResetRange (10) above it.
TEST_F(LevelingPlayTest, AMarkerJustAboveWhereTheNextLevelStartsIsPutAwayForIt) {
    LoadLeveling({});
    Gameplay::RunScore& records = *Gameplay::RunScore::instance;
    records.highScore = 14;
    records.previousScore = 60;
    StartRun();
    Settle();
    ASSERT_TRUE(MarkerShown(Kind::HighScore)) << "the best stands ahead in level 1";

    const int start = ContinueIntoLevelTwo();
    ASSERT_GE(start, 5);
    ASSERT_LT(records.highScore - start, Leveling().levelUpResetRange);
    ASSERT_EQ(Marker(Kind::HighScore)->celebrations(), 0) << "level 1 ended below the best";
    EXPECT_FALSE(MarkerShown(Kind::HighScore));
    EXPECT_EQ(Marker(Kind::HighScore)->YPos(), ScoreIndicator::kParked);
    EXPECT_TRUE(MarkerShown(Kind::PreviousScore)) << "the last score is far above: it stays";

    // Level 2's bars score 2 each: five of them carry the run past the best.
    for (int bar = 0; bar < 5; ++bar) {
        ASSERT_TRUE(LandNextBar()) << "bar " << bar;
    }
    ASSERT_GT(chunks().Score(), records.highScore);
    EXPECT_EQ(Marker(Kind::HighScore)->celebrations(), 0) << "a marker put away stays away";
    EXPECT_FALSE(MarkerShown(Kind::HighScore));
}

// The progression's mark stands at the level's top, celebrates once when the top is reached,
// and stands again at the next level's top.
TEST_F(LevelingPlayTest, TheProgressionMarkCelebratesEachLevelsTopOnce) {
    LoadLeveling({});
    ASSERT_NE(Marker(Kind::LevelProgression), nullptr) << "the cohort keeps the mark";
    StartRun();
    Settle();
    EXPECT_TRUE(MarkerShown(Kind::LevelProgression));
    EXPECT_EQ(Marker(Kind::LevelProgression)->celebrations(), 0);

    ASSERT_GE(ContinueIntoLevelTwo(), 0);
    EXPECT_EQ(Marker(Kind::LevelProgression)->celebrations(), 1);
    EXPECT_TRUE(MarkerShown(Kind::LevelProgression)) << "it stands at the next level's top";
    ASSERT_TRUE(LandNextBar());
    EXPECT_EQ(Marker(Kind::LevelProgression)->celebrations(), 1);
}

// While the bar shows, the markers' floating labels stand distanceToMove lower, out of its
// way, and they go back when it leaves.
TEST_F(LevelingPlayTest, TheBarPushesEveryMarkersLabelAsideWhileItShows) {
    LoadLeveling({});
    std::vector<Gameplay::ScoreIndicatorOffset*> labels;
    for (const auto& [kind, marker] : ScoreIndicator::indicators) {
        if (!marker) {
            continue;
        }
        ASSERT_TRUE(marker->IndicatorText) << static_cast<int>(kind);
        auto* label = marker->IndicatorText->GetComponent<Gameplay::ScoreIndicatorOffset>();
        EXPECT_NE(std::find(Leveling().objectsToMove.begin(), Leveling().objectsToMove.end(),
                            engine::Ref<Gameplay::ScoreIndicatorOffset>(label)),
                  Leveling().objectsToMove.end())
            << "the label of kind " << static_cast<int>(kind) << " is pushed";
        labels.push_back(label);
    }
    ASSERT_FALSE(labels.empty());
    StartRun();
    ASSERT_TRUE(PanelShown());
    for (Gameplay::ScoreIndicatorOffset* label : labels) {
        EXPECT_FLOAT_EQ(label->offset, Leveling().distanceToMove);
    }
    Leveling().HidePanel();
    for (Gameplay::ScoreIndicatorOffset* label : labels) {
        EXPECT_FLOAT_EQ(label->offset, 0.0f);
    }
}

}  // namespace
}  // namespace Kestrow::Pelloran::Integration
