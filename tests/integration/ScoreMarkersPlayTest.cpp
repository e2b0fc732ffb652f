#include <array>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "framework/events/GameEventNames.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/RunScore.h"
#include "game/gameplay/ScoreIndicator.h"
#include "game/gameplay/ScoreIndicatorManager.h"
#include "game/gameplay/ScoreIndicatorText.h"
#include "game/level/LevelManager.h"
#include "game/themes/ThemeBuilder.h"
#include "game/ui/MainMenu.h"
#include "platform/audio/Audio.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/haptics/Haptics.h"
#include "platform/localization/Localize.h"
#include "tests/integration/GameSceneFixture.h"

namespace Kestrow::Pelloran::Integration {
namespace {

using Gameplay::ScoreIndicator;
using Kind = ScoreIndicator::IndicatorStat;

constexpr std::array kRecordKinds{Kind::HighScore, Kind::AverageScore, Kind::PreviousScore,
                                  Kind::TodaysBest};
// Frames a marker takes to come out at its height once a run is on, well before the first bar
// swings in.
constexpr int kSettleFrames = 5;
// Frames a marker takes to glide from 50 levels away to within half a level (0.9^45 < 1%).
constexpr int kGlideFrames = 45;
constexpr int kLevelFrameBudget = 60 * 90;

struct Records {
    int high = 0;
    float average = 0.0f;
    int previous = 0;
    int today = 0;
};

// The real game scene with the remembered scores set as a player who has played would have
// them, and the markers read through their registry.
class ScoreMarkersFixture : public GameSceneFixture {
  protected:
    static ScoreIndicator& Marker(Kind kind) {
        const auto found = ScoreIndicator::indicators.find(kind);
        EXPECT_NE(found, ScoreIndicator::indicators.end());
        return *found->second;
    }

    static bool Shown(Kind kind) {
        const auto found = ScoreIndicator::indicators.find(kind);
        if (found == ScoreIndicator::indicators.end() || !found->second) {
            return false;
        }
        const engine::GameObject* sign = found->second->Child();
        return sign != nullptr && sign->activeInHierarchy();
    }

    static void SetRecords(const Records& records) {
        Gameplay::RunScore& score = *Gameplay::RunScore::instance;
        score.highScore = records.high;
        score.averageScore = records.average;
        score.previousScore = records.previous;
        score.todayScore = records.today;
    }

    // Starts a run and lets the markers come out beside the tower once the menu has gone.
    void StartRunAndSettle() {
        StartRun();
        ASSERT_TRUE(RunUntil(
            [&] {
                return manager().gameStarted &&
                       !Gameplay::ScoreIndicatorManager::MenusCoverTheRun();
            },
            kMenuFrameBudget));
        RunUntil([] { return false; }, kSettleFrames);
    }

    static std::uint64_t Plays(std::string_view sound) {
        return audio::Audio::Recording()->CountOf(sound);
    }
    static std::uint64_t Feedbacks() { return haptics::Haptics::Recording()->TotalRequests(); }
    static std::string Cheer() { return Themes::ThemeBuilder::ThemeString(ScoreIndicator::kCheer); }
};

TEST_F(ScoreMarkersFixture, EveryKindHasItsMarkerAndTheProgressionMarkGoesWhileLevelingIsOff) {
    for (const Kind kind : {Kind::HighScore, Kind::AverageScore, Kind::PreviousScore,
                            Kind::TodaysBest, Kind::LevelGoal, Kind::FixedGoal}) {
        EXPECT_TRUE(ScoreIndicator::indicators.contains(kind)) << static_cast<int>(kind);
    }
    EXPECT_FALSE(ScoreIndicator::indicators.contains(Kind::LevelProgression));
}

TEST_F(ScoreMarkersFixture, UnderTheMainMenuEveryMarkerIsParked) {
    SetRecords({40, 25.0f, 60, 80});
    RunUntil([] { return false; }, kSettleFrames);
    ASSERT_TRUE(UI::MainMenu::instance && UI::MainMenu::instance->isOpen);
    for (const auto& [kind, marker] : ScoreIndicator::indicators) {
        EXPECT_FALSE(Shown(kind)) << static_cast<int>(kind);
        EXPECT_EQ(marker->YPos(), ScoreIndicator::kParked) << static_cast<int>(kind);
    }
    StartRunAndSettle();
    EXPECT_TRUE(Shown(Kind::HighScore)) << "the run brings them out";
}

// Which markers stand beside the tower for a set of remembered scores: one too close (under
// 10) to a more important marker that is shown stays parked, and a score of 10 or less is not
// worth a marker at all. The fixed goal stands at 49 (the first step of 50, less one).
struct VisibilityCase {
    const char* name;
    Records records;
    std::array<bool, 4> recordsShown;  // high, average, previous, today's best
    bool goalShown;
};

void PrintTo(const VisibilityCase& c, std::ostream* out) {
    *out << c.name << ": best " << c.records.high << ", average " << c.records.average << ", last "
         << c.records.previous << ", today " << c.records.today;
}

class MarkerVisibilityTest : public ScoreMarkersFixture,
                             public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(MarkerVisibilityTest, OnlyMarkersFarEnoughFromMoreImportantOnesStand) {
    const VisibilityCase& c = GetParam();
    SetRecords(c.records);
    StartRunAndSettle();
    for (std::size_t i = 0; i < kRecordKinds.size(); ++i) {
        const Kind kind = kRecordKinds[i];
        EXPECT_EQ(Shown(kind), c.recordsShown[i]) << "kind " << static_cast<int>(kind);
        if (!c.recordsShown[i]) {
            EXPECT_EQ(Marker(kind).YPos(), ScoreIndicator::kParked) << static_cast<int>(kind);
        }
    }
    EXPECT_EQ(Shown(Kind::FixedGoal), c.goalShown);
    EXPECT_FALSE(Shown(Kind::LevelGoal)) << "an endless run has no level goal";
}

INSTANTIATE_TEST_SUITE_P(
    Records, MarkerVisibilityTest,
    ::testing::Values(
        VisibilityCase{
            "AverageTooCloseToTheBest", {40, 35.0f, 0, 0}, {true, false, false, false}, false},
        VisibilityCase{
            "AverageFarEnoughFromTheBest", {40, 29.0f, 0, 0}, {true, true, false, false}, false},
        // 29.2 rounds up to 30, which stands exactly 10 from the best: far enough.
        VisibilityCase{
            "AverageRoundsUpToTen", {40, 29.2f, 0, 0}, {true, true, false, false}, false},
        VisibilityCase{
            "TodaysBestHidesACloseAverage", {100, 65.0f, 0, 70}, {true, false, false, true}, true},
        VisibilityCase{
            "LastTooCloseToTheAverage", {100, 30.0f, 36, 0}, {true, true, false, false}, true},
        VisibilityCase{
            "AHiddenBestHidesNothing", {10, 14.0f, 0, 0}, {false, true, false, false}, true},
        VisibilityCase{
            "TenIsNotWorthAMarker", {10, 10.0f, 10, 10}, {false, false, false, false}, true},
        VisibilityCase{"ElevenIs", {11, 0.0f, 0, 0}, {true, false, false, false}, true},
        VisibilityCase{"ElevenAverageIs", {0, 10.5f, 0, 0}, {false, true, false, false}, true},
        VisibilityCase{"ElevenLastIs", {0, 0.0f, 11, 0}, {false, false, true, false}, true},
        VisibilityCase{"ElevenTodayIs", {0, 0.0f, 0, 11}, {false, false, false, true}, true}),
    [](const ::testing::TestParamInfo<VisibilityCase>& param) { return param.param.name; });

TEST_F(ScoreMarkersFixture, AMarkerGlidesToWhereTheTowerWillReachItsScore) {
    SetRecords({30, 0.0f, 0, 0});
    StartRun();
    ScoreIndicator& best = Marker(Kind::HighScore);
    ASSERT_TRUE(RunUntil([&] { return best.YPos() > ScoreIndicator::kParked; }, kMenuFrameBudget));
    EXPECT_FLOAT_EQ(best.YPos(), best.Score) << "it comes out at its height";
    EXPECT_FLOAT_EQ(best.transform().position().z, ScoreIndicator::kDepth);

    // A bar that scores one point raises the tower by one level: the height where the tower
    // reaches 30 stays where it was.
    const float standing = best.GetScoreHeight();
    ASSERT_TRUE(LandNextBar());
    EXPECT_FLOAT_EQ(best.GetScoreHeight(), standing);
    EXPECT_FLOAT_EQ(best.YPos(), standing);

    // Bonus points bring that height down by as many levels; the marker follows a tenth of the
    // way each frame rather than jumping.
    Gameplay::RunScore::instance->SetScore(Gameplay::RunScore::instance->Score() + 5);
    Frame();
    const float target = best.GetScoreHeight();
    EXPECT_FLOAT_EQ(target, standing - 5.0f);
    EXPECT_NEAR(best.YPos(), standing - 0.5f, 1e-3f);
    RunUntil([] { return false; }, kGlideFrames);
    EXPECT_NEAR(best.YPos(), target, 0.05f);
    EXPECT_FALSE(best.ScoreAchieved) << "not passed yet";
}

TEST_F(ScoreMarkersFixture, PassingTheBestCelebratesExactlyOnce) {
    SetRecords({15, 0.0f, 0, 0});
    StartRunAndSettle();
    ScoreIndicator& best = Marker(Kind::HighScore);
    ASSERT_TRUE(Shown(Kind::HighScore));
    ASSERT_FALSE(best.ScoreAchieved);
    const std::string cheer = Cheer();
    const std::uint64_t fanfares = Plays("ScoreIndicatorHighscore");
    const std::uint64_t cheers = Plays(cheer);
    const std::uint64_t feedbacks = Feedbacks();

    // Points from nowhere, as a long streak's bonuses would bring them: the tower is now past
    // the best, and the marker glides down to it before it counts as passed.
    Gameplay::RunScore::instance->SetScore(16);
    ASSERT_TRUE(RunUntil([&] { return best.ScoreAchieved; }, kGlideFrames));
    EXPECT_EQ(best.celebrations(), 1);
    EXPECT_EQ(Plays("ScoreIndicatorHighscore") - fanfares, 1u);
    EXPECT_EQ(Plays(cheer) - cheers, 1u);
    EXPECT_EQ(Feedbacks() - feedbacks, 1u) << "one heavy vibration";
    engine::GameObject* label = engine().Find("MarkerLabel HighScore");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->activeSelf());
    EXPECT_EQ(label->GetComponent<Gameplay::ScoreIndicatorText>()->t->text(), "New best!");

    // The run goes on past it: the marker stays quiet, and its label goes after its show.
    ASSERT_TRUE(LandNextBar());
    ASSERT_TRUE(LandNextBar());
    EXPECT_EQ(best.celebrations(), 1);
    EXPECT_EQ(Plays("ScoreIndicatorHighscore") - fanfares, 1u);
    EXPECT_EQ(Plays(cheer) - cheers, 1u);
    RunUntil([&] { return !label->activeSelf(); },
             static_cast<int>(ScoreIndicator::kLabelSeconds * 60.0f) + 30);
    EXPECT_FALSE(label->activeSelf());
}

TEST_F(ScoreMarkersFixture, TheFixedGoalNamesFiftyAndMovesUpAStepFiveSecondsAfter) {
    StartRunAndSettle();
    ScoreIndicator& goal = Marker(Kind::FixedGoal);
    Gameplay::ScoreIndicatorManager& manager = Gameplay::ScoreIndicatorManager::Instance();
    ASSERT_EQ(manager.ActivePointCount, 50);
    ASSERT_TRUE(Shown(Kind::FixedGoal));
    EXPECT_FLOAT_EQ(goal.RawScore, 49.0f);

    Gameplay::RunScore::instance->SetScore(50);
    ASSERT_TRUE(RunUntil([&] { return goal.ScoreAchieved; }, kGlideFrames));
    const float passedAt = engine::Time::time();
    engine::GameObject* label = engine().Find("MarkerLabel FixedGoal");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<Gameplay::ScoreIndicatorText>()->t->text(), "50 points!");

    // Keep the character alive while the step waits, so the run's end does not reset it.
    while (engine::Time::time() - passedAt < ScoreIndicator::kFixedGoalMoveSeconds - 0.5f) {
        ASSERT_TRUE(LandNextBar());
        ASSERT_TRUE(manager.ActivePointCount == 50 ||
                    engine::Time::time() - passedAt >= ScoreIndicator::kFixedGoalMoveSeconds)
            << "moved early, " << engine::Time::time() - passedAt << " s after";
    }
    ASSERT_TRUE(RunUntil(
        [&] { return engine::Time::time() - passedAt >= ScoreIndicator::kFixedGoalMoveSeconds; },
        60));
    Frame();
    EXPECT_EQ(manager.ActivePointCount, 100);
    EXPECT_FALSE(goal.ScoreAchieved);
    EXPECT_FLOAT_EQ(goal.RawScore, 99.0f);
    EXPECT_EQ(goal.celebrations(), 1);
}

TEST_F(ScoreMarkersFixture, AfterARunThatEndedTheGoalComesBackToItsFirstStep) {
    StartRunAndSettle();
    Gameplay::ScoreIndicatorManager& manager = Gameplay::ScoreIndicatorManager::Instance();
    manager.ActivePointCount = 150;
    ASSERT_GE(PlayRunToDeath(1), 0);
    ASSERT_TRUE(RunUntilReset());
    EXPECT_EQ(manager.ActivePointCount, 50);
    EXPECT_FLOAT_EQ(Marker(Kind::FixedGoal).RawScore, 49.0f);
}

TEST_F(ScoreMarkersFixture, AGoalPassedJustBeforeTheRunEndsDoesNotStepUpTheNextRunsGoal) {
    StartRunAndSettle();
    ScoreIndicator& goal = Marker(Kind::FixedGoal);
    Gameplay::ScoreIndicatorManager& goals = Gameplay::ScoreIndicatorManager::Instance();
    Gameplay::RunScore::instance->SetScore(50);
    ASSERT_TRUE(RunUntil([&] { return goal.ScoreAchieved; }, kGlideFrames));
    const float passedAt = engine::Time::time();
    // The run given up at once (the pause menu's Quit), so it is cleared away before the
    // goal's move comes due.
    manager().GameOver(true);
    // The run controller clears the run away and tells the manager.
    ASSERT_TRUE(RunUntilEvent(Framework::Events::EventNames::OnGameEnd, kFrameBudget, true));
    ASSERT_LT(engine::Time::time() - passedAt, ScoreIndicator::kFixedGoalMoveSeconds)
        << "the case needs the run to end before the goal's move comes due";
    RunUntil([&] {
        return engine::Time::time() - passedAt > ScoreIndicator::kFixedGoalMoveSeconds + 0.5f;
    });
    EXPECT_EQ(goals.ActivePointCount, 50);
    EXPECT_FLOAT_EQ(goal.RawScore, 49.0f);
}

// What the level progression asks of the markers when a new level begins: the goal moves up
// a step, a record marker goes quiet until it is parked again, and a refreshed marker comes
// out again at its height.
TEST_F(ScoreMarkersFixture, AForcedResetQuietsRecordMarkersAndStepsTheGoal) {
    SetRecords({60, 30.0f, 0, 0});
    StartRunAndSettle();
    ScoreIndicator& best = Marker(Kind::HighScore);
    ScoreIndicator& goal = Marker(Kind::FixedGoal);
    ASSERT_TRUE(Shown(Kind::HighScore));
    best.ForceReset();
    goal.ForceReset();
    EXPECT_EQ(best.YPos(), ScoreIndicator::kParked);
    EXPECT_FALSE(Shown(Kind::HighScore));
    EXPECT_TRUE(best.ScoreAchieved);
    EXPECT_EQ(Gameplay::ScoreIndicatorManager::Instance().ActivePointCount, 100);
    RunUntil([] { return false; }, kSettleFrames);
    EXPECT_EQ(best.YPos(), ScoreIndicator::kParked) << "it stays quiet while the run goes on";
    EXPECT_EQ(best.celebrations(), 0);
    EXPECT_FLOAT_EQ(goal.RawScore, 99.0f);

    best.Refresh();
    EXPECT_FLOAT_EQ(best.RawScore, 60.0f);
    EXPECT_EQ(best.YPos(), ScoreIndicator::kParked);
}

// A preset level, started as a player starts it from the level select and played by the
// game's own bot: only its goal stands beside the tower, and clearing the level passes it
// quietly (the run controller has its own fanfare for a cleared level).
class PresetLevelMarkerTest : public ScoreMarkersFixture {};

TEST_F(PresetLevelMarkerTest, OnlyTheLevelGoalStandsAndItIsPassedWithoutCheerOrVibration) {
    SetRecords({40, 25.0f, 60, 80});
    ASSERT_TRUE(ClickWhenReady("Levels"));
    ASSERT_TRUE(ClickWhenReady("Level_0_0"));
    ASSERT_TRUE(RunUntil([&] { return manager().gameStarted; }, kMenuFrameBudget));
    engine::Input::Install(std::make_unique<App::Autoplay>(1.0, kSeed));
    ScoreIndicator& goal = Marker(Kind::LevelGoal);
    EXPECT_FLOAT_EQ(
        goal.TargetScore(),
        static_cast<float>(Level::LevelManager::instance->ActiveLevelData->GetHeight(true)));

    // The run controller cheers and gives a success vibration of its own in the frame the
    // level is cleared, and the landing on the last bar may tap; what the frames from the
    // last one before the clear to the goal's celebration hold beyond that is the marker's.
    const std::string cheer = Cheer();
    bool goalSeen = false;
    bool othersSeen = false;
    std::uint64_t cheersBefore = Plays(cheer);
    std::uint64_t feedbacksBefore = Feedbacks();
    int frames = 0;
    const bool passed = RunUntil(
        [&] {
            goalSeen = goalSeen || Shown(Kind::LevelGoal);
            for (const Kind kind : {Kind::HighScore, Kind::AverageScore, Kind::PreviousScore,
                                    Kind::TodaysBest, Kind::FixedGoal}) {
                othersSeen = othersSeen || Shown(kind);
            }
            if (manager().clearedGame) {
                ++frames;
                return goal.ScoreAchieved;
            }
            cheersBefore = Plays(cheer);
            feedbacksBefore = Feedbacks();
            return false;
        },
        kLevelFrameBudget);
    ASSERT_TRUE(passed) << "the bot clears the first level";
    for (const auto& [kind, marker] : ScoreIndicator::indicators) {
        EXPECT_EQ(marker->celebrations(), kind == Kind::LevelGoal ? 1 : 0)
            << static_cast<int>(kind);
    }
    EXPECT_TRUE(goalSeen);
    EXPECT_FALSE(othersSeen);
    EXPECT_EQ(Plays(cheer) - cheersBefore, 1u) << "the run controller's cheer only";
    EXPECT_EQ(Feedbacks() - feedbacksBefore, 1u)
        << "the run controller's success vibration only, over " << frames << " frames";
    engine::GameObject* label = engine().Find("MarkerLabel LevelGoal");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<Gameplay::ScoreIndicatorText>()->t->text(), "Level cleared!");
}

}  // namespace
}  // namespace Kestrow::Pelloran::Integration
