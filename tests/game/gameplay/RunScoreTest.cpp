/*
 * Checks how a run's score is tallied, shown, announced and finally written to the preferences
 * with its average, high score and best of the day. Most tests create an owner, call RunScore's
 * static functions, which find it through RunScore::instance, and compare the owner's fields with
 * the stored keys. A run controller is added only where the mode, the running state or the game
 * over matters. The day tracking reads a clock that the fixture pins through GameManager, and the
 * destructor gives it back.
 */
#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventNames.h"
#include "framework/events/NotifyEvent.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/RunScore.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/engine/store/Prefs.h"
#include "platform/engine/time/Time.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScopedDataFolder.h"
#include "tests/support/TestDays.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

namespace Names = Framework::Events::EventNames;
using Framework::Events::EventSubscription;
using Framework::Events::GameEventArgs;
using Framework::Events::NotifyEvent;
using namespace std::chrono_literals;

using testsupport::Noon;

// The points of every "OnScoreIncrease" heard while it lives.
struct IncreaseRecorder {
    // Declared before the subscription, so it is constructed first and destroyed last, and Hear
    // always has a live list to write to.
    std::vector<int> points;
    // Bound to this very object, so a recorder has to stay where it was created: a copy or a move
    // would leave the handler pointing at the old one.
    EventSubscription subscription = EventSubscription::Subscribe(
        Names::OnScoreIncrease, NotifyEvent::Bind<&IncreaseRecorder::Hear>(*this));
    void Hear(const void* /*sender*/, const GameEventArgs& args) {
        // An event without an int in first place is recorded as -1, which no expected list
        // contains.
        points.push_back(args.GetInt(0).value_or(-1));
    }
};

// The "Score:" design events of the analytics file, in order.
std::vector<std::string> ScoreMilestones() {
    std::vector<std::string> found;
    // Reads the whole file back, so the result also holds milestones written earlier in the same
    // test. Callers that repeat a run compare counts before and after.
    for (const std::string& line : analytics::AnalyticsService::ReadBack()) {
        if (line.find(R"("id":"Score:)") != std::string::npos) {
            found.push_back(line);
        }
    }
    return found;
}

const std::string_view kEndOfRunKeys[] = {
    RunScore::kScoreKey,        RunScore::kHighScoreKey, RunScore::kAverageCountKey,
    RunScore::kAverageScoreKey, RunScore::kTodayTimeKey, RunScore::kTodayScoreKey,
};

class RunScoreTest : public testsupport::EngineFixture {
  protected:
    // A fixed noon keeps the date from changing in the middle of a test, whatever the real time
    // is.
    RunScoreTest() { GameManager::SetNowForTests(Noon(0)); }
    ~RunScoreTest() override {
        // The clock, the time scale and the fixed step are static settings that outlive the
        // fixture, so they are put back for the next test.
        GameManager::SetNowForTests(std::nullopt);
        engine::Time::SetTimeScale(1.0f);
        engine::Time::SetFixedDeltaTime(1.0f / 60.0f);
    }

    // The score's owner on the run controller's object, as the scene has it; the run
    // controller only when asked for.
    RunScore& MakeOwner() {
        // Remembered so that a controller added later lands on the same object as the score.
        run = &engine::CreateGameObject("Run");
        return run->AddComponent<RunScore>();
    }
    GameManager& AddRunController() {
        // Works without an owner too, in which case the controller gets an object of its own.
        if (run == nullptr) {
            run = &engine::CreateGameObject("Run");
        }
        return run->AddComponent<GameManager>();
    }

    testsupport::ScopedDataFolder data;
    engine::GameObject* run = nullptr;
};

TEST_F(RunScoreTest, TheRecordsAreReadFromThePreferencesWhenTheOwnerIsCreated) {
    {
        const RunScore& fresh = MakeOwner();
        EXPECT_EQ(fresh.highScore, 0);
        EXPECT_EQ(fresh.averageScore, 0.0f);
        EXPECT_EQ(fresh.todayScore, 0);
        EXPECT_EQ(fresh.previousScore, 0);
        // The owner is checked to be gone only after the next frame. The reference fresh must not
        // be used from here on.
        engine::Destroy(*run);
        Frame();
        EXPECT_FALSE(RunScore::instance) << "a destroyed owner is gone";
    }
    // Stored before MakeOwner, because the owner picks its records up when it is created. The keys
    // are spelled out, so renaming one in RunScore fails here instead of silently losing saved
    // records.
    engine::Prefs::SetInt("PPHighScore", 40);
    engine::Prefs::SetFloat("PPAverageScore", 17.5f);
    engine::Prefs::SetInt("PPTodayScore", 23);
    engine::Prefs::SetInt("PPScore", 12);
    const RunScore& owner = MakeOwner();
    EXPECT_EQ(RunScore::instance.get(), &owner);
    EXPECT_EQ(owner.highScore, 40);
    EXPECT_FLOAT_EQ(owner.averageScore, 17.5f);
    EXPECT_EQ(owner.todayScore, 23);
    EXPECT_EQ(owner.previousScore, 12);
    EXPECT_EQ(owner.Score(), 0) << "a run's tally starts from nothing";
}

// Bars at rest score only in endless runs; a perfect bonus counts in every mode but is
// announced only in endless runs.
TEST_F(RunScoreTest, IncrementsCountAndAnnounceByMode) {
    struct Case {
        const char* name;
        std::optional<GameMode> mode;  // none: no run controller, which plays endless
        int bar;                       // what a bar of 1 adds
        int bonus;                     // what a bonus of 3 adds
        std::vector<int> announced;
    };
    // The row without a mode has to stay first: the controller, once added, remains for the later
    // rows, and the loop then reads the mode without checking that there is one.
    const Case cases[] = {
        {"no run controller", std::nullopt, 1, 3, {1, 3}},
        {"endless", GameMode::Standard, 1, 3, {1, 3}},
        {"slow motion", GameMode::SlowMotion, 0, 3, {}},
        {"perfect jumps", GameMode::PerfectJumps, 0, 3, {}},
    };
    RunScore& owner = MakeOwner();
    GameManager* manager = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.mode && manager == nullptr) {
            manager = &AddRunController();
        }
        if (manager != nullptr) {
            manager->gameMode = *c.mode;
            manager->gameStarted = true;
        }
        // Clears the tally of the previous row, so each sum starts from 0: endless gives 1 + 3 =
        // 4, slow motion 0 + 3 = 3.
        owner.Reset();
        // Created anew for each row, so it holds only the announcements of the two calls below.
        IncreaseRecorder heard;
        RunScore::AddBarAtRest(1);
        EXPECT_EQ(owner.Score(), c.bar);
        RunScore::AddPerfectBonus(3);
        EXPECT_EQ(owner.Score(), c.bar + c.bonus);
        EXPECT_EQ(heard.points, c.announced);
    }
}

TEST_F(RunScoreTest, TheShownScoreStopsWithTheRunAndComesBackToZeroAtAReset) {
    RunScore& owner = MakeOwner();
    GameManager& manager = AddRunController();
    manager.gameStarted = true;
    RunScore::AddBarAtRest(1);
    RunScore::AddPerfectBonus(2);
    EXPECT_EQ(owner.ShownScore(), 3);

    // From here the two values part: the bar takes the tally from 3 to 4, and SetScore then moves
    // it to 9, while the shown score remains 3.
    manager.gameStarted = false;
    RunScore::AddBarAtRest(1);
    EXPECT_EQ(owner.Score(), 4) << "the tally still counts a bar settling after the fall";
    EXPECT_EQ(owner.ShownScore(), 3) << "but the run's result on show stays";
    owner.SetScore(9);
    EXPECT_EQ(owner.ShownScore(), 3);

    owner.Reset();
    EXPECT_EQ(owner.Score(), 0);
    EXPECT_EQ(owner.ShownScore(), 0) << "a reset shows even between runs";
    manager.gameStarted = true;
    owner.SetScore(5);
    EXPECT_EQ(owner.ShownScore(), 5);
}

TEST_F(RunScoreTest, WithoutAnOwnerTheNewsAndTheEndOfRunStillGoOut) {
    IncreaseRecorder heard;
    // The static functions must cope with an empty RunScore::instance: the points are still
    // announced and the keys still written.
    RunScore::AddBarAtRest(1);
    RunScore::AddPerfectBonus(2);
    EXPECT_EQ(heard.points, (std::vector<int>{1, 2}));
    RunScore::WriteEndlessScores(6);
    // The fallback of -1 tells a key that was never written from a stored value.
    EXPECT_EQ(engine::Prefs::GetInt("PPScore", -1), 6);
    EXPECT_EQ(engine::Prefs::GetInt("PPHighScore", -1), 6);
}

TEST_F(RunScoreTest, EndOfRunScoresAverageAndHighScore) {
    RunScore& owner = MakeOwner();
    RunScore::WriteEndlessScores(10);
    RunScore::WriteEndlessScores(20);
    // The running average goes from 10 to (10 + 20) / 2 = 15, and the third run makes it (15 * 2 +
    // 7) / 3 = 37 / 3, about 12.33. The stored count is what lets an average be extended without
    // the old scores.
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("PPAverageScore"), 15.0f);
    EXPECT_EQ(engine::Prefs::GetInt("PPAverageCount"), 2);
    EXPECT_EQ(engine::Prefs::GetInt("PPHighScore"), 20);
    EXPECT_EQ(engine::Prefs::GetInt("PPScore"), 20);
    RunScore::WriteEndlessScores(7);
    EXPECT_EQ(engine::Prefs::GetInt("PPHighScore"), 20);
    EXPECT_EQ(engine::Prefs::GetInt("PPScore"), 7);
    EXPECT_NEAR(engine::Prefs::GetFloat("PPAverageScore"), 37.0f / 3.0f, 1e-4f);
    // The owner's records move with the preferences, for the markers of the next run.
    EXPECT_EQ(owner.previousScore, 7);
    EXPECT_EQ(owner.highScore, 20);
    EXPECT_NEAR(owner.averageScore, 37.0f / 3.0f, 1e-4f);
    // All three runs fall on the same pinned day, so the 7 does not replace the 20.
    EXPECT_EQ(owner.todayScore, 20);
}

TEST_F(RunScoreTest, TodaysBestResetsOnANewCalendarDay) {
    RunScore& owner = MakeOwner();
    struct Case {
        const char* what;
        int storedDay;  // relative to now
        int storedBest;
        int score;
        int expectedBest;
    };
    // Day 0 is 1 March 2026, so -365 is 1 March 2025: the same day number in another year.
    // Comparing day numbers alone would keep the 50, so the year has to count as well.
    const Case cases[] = {
        {"same day, lower score", 0, 50, 10, 50},
        {"same day, higher score", 0, 50, 60, 60},
        {"new day, lower score", -1, 50, 10, 10},
        {"a year ago, same day of the year", -365, 50, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An hour before noon: the same date as its noon, another instant than now.
        const std::string stored = RunScore::TodayTimeText(Noon(c.storedDay) - 1h);
        engine::Prefs::SetString("PPTodayTime", stored);
        engine::Prefs::SetInt("PPTodayScore", c.storedBest);
        // The owner already exists and read its records at creation, so its copy is set along with
        // the stored one.
        owner.todayScore = c.storedBest;
        RunScore::WriteEndlessScores(c.score);
        EXPECT_EQ(engine::Prefs::GetInt("PPTodayScore"), c.expectedBest);
        EXPECT_EQ(owner.todayScore, c.expectedBest);
        // Works because no row expects a new best equal to the stored one; such a row would be
        // taken for no change.
        const bool newBest = c.expectedBest != c.storedBest;
        EXPECT_EQ(engine::Prefs::GetString("PPTodayTime") != stored, newBest)
            << "the day is stamped only with a new best";
    }
}

// Today's best set yesterday gives way to a lower score today, and the next run of the same
// day is measured against it, on the clock the day tracking reads.
TEST_F(RunScoreTest, TodaysBestAcrossADayChange) {
    const RunScore& owner = MakeOwner();
    // Day 3 is 4 March and day 4 is 5 March, so the 8 replaces the 30 as today's best, while the
    // high score keeps the 30.
    GameManager::SetNowForTests(Noon(3));
    RunScore::WriteEndlessScores(30);
    GameManager::SetNowForTests(Noon(4));
    RunScore::WriteEndlessScores(8);
    EXPECT_EQ(engine::Prefs::GetInt("PPTodayScore"), 8);
    EXPECT_EQ(owner.todayScore, 8);
    RunScore::WriteEndlessScores(5);
    EXPECT_EQ(engine::Prefs::GetInt("PPTodayScore"), 8);
    EXPECT_EQ(engine::Prefs::GetInt("PPHighScore"), 30);
    const auto stamped = RunScore::TodayTimeDate(engine::Prefs::GetString("PPTodayTime"));
    ASSERT_TRUE(stamped.has_value());
    EXPECT_EQ(stamped->second, 31 + 28 + 4) << "5 March, counted from 0";
}

TEST_F(RunScoreTest, AnUnreadableTodayTimeStartsTodayAfresh) {
    engine::Prefs::SetString("PPTodayTime", "yesterday");
    engine::Prefs::SetInt("PPTodayScore", 50);
    // Text that yields no date counts as another day, so even a lower score replaces the 50, and
    // the write leaves a readable stamp behind.
    RunScore::WriteEndlessScores(10);
    EXPECT_EQ(engine::Prefs::GetInt("PPTodayScore"), 10);
    EXPECT_TRUE(RunScore::TodayTimeDate(engine::Prefs::GetString("PPTodayTime")).has_value());
}

TEST_F(RunScoreTest, TodayTimeRoundTripsItsLocalDate) {
    const std::string text = RunScore::TodayTimeText(Noon(10));
    // The text is a signed 64-bit number, so a set top bit makes it negative.
    EXPECT_LT(std::stoll(text), 0) << "the local-time mark is the top bit";
    const auto date = RunScore::TodayTimeDate(text);
    ASSERT_TRUE(date.has_value());
    // The pair holds the year and the day of the year counted from 0, so 11 March is 31 + 28 + 10
    // = 69.
    EXPECT_EQ(date->first, 2026);
    EXPECT_EQ(date->second, 31 + 28 + 10);  // 11 March, counted from 0
    EXPECT_FALSE(RunScore::TodayTimeDate("yesterday").has_value());
}

TEST_F(RunScoreTest, ScoreMilestoneRoundsToFive) {
    // 12 is nearer to 10 and 13 nearer to 15. Only the id is rounded; the value keeps the exact
    // score.
    RunScore::WriteEndlessScores(12);
    RunScore::WriteEndlessScores(13);
    const std::vector<std::string> lines = ScoreMilestones();
    EXPECT_EQ(lines, (std::vector<std::string>{R"({"kind":"design","id":"Score:10","value":12})",
                                               R"({"kind":"design","id":"Score:15","value":13})"}));
}

// The run controller's game over hands the owner's score to the end-of-run write: an endless
// run writes every key once, with one milestone; a preset level writes none of them.
TEST_F(RunScoreTest, AGameOverWritesTheEndOfRunKeysOnceAndTogether) {
    struct Case {
        const char* name;
        GameMode mode;
        bool written;
    };
    for (const Case c : {Case{"endless", GameMode::Standard, true},
                         Case{"preset level", GameMode::HighSpeed, false}}) {
        SCOPED_TRACE(c.name);
        // The endless case has written all the keys, so without this the preset level would seem
        // to have written them too.
        engine::Prefs::DeleteAll();
        // Clearing the preferences is not relied on to empty the analytics file, so only the
        // growth during this case is measured.
        const std::size_t milestonesBefore = ScoreMilestones().size();
        RunScore& owner = MakeOwner();
        GameManager& manager = AddRunController();
        Frame();
        manager.gameMode = c.mode;
        manager.gameStarted = true;
        owner.SetScore(14);
        // No frame is stepped before the checks, so the keys and the milestone must be written
        // within this call.
        manager.GameOver(true);
        for (const std::string_view key : kEndOfRunKeys) {
            SCOPED_TRACE(key);
            EXPECT_EQ(engine::Prefs::HasKey(key), c.written);
        }
        EXPECT_EQ(ScoreMilestones().size() - milestonesBefore, c.written ? 1u : 0u);
        if (c.written) {
            EXPECT_EQ(engine::Prefs::GetInt("PPScore"), 14);
            EXPECT_EQ(engine::Prefs::GetInt("PPAverageCount"), 1) << "written once";
            EXPECT_EQ(engine::Prefs::GetInt("PPTodayScore"), 14);
            EXPECT_EQ(owner.previousScore, 14);
        }
        // Each case needs a fresh owner and controller. The pointer is cleared with the object,
        // and the frame lets the removal finish before the next pair is made.
        engine::Destroy(*run);
        run = nullptr;
        Frame();
    }
}

// The run controller's own name for the write forwards to the owner's rules.
TEST_F(RunScoreTest, TheRunControllersWriteIsTheOwners) {
    RunScore& owner = MakeOwner();
    GameManager& manager = AddRunController();
    manager.WriteEndlessScores(11);
    EXPECT_EQ(engine::Prefs::GetInt("PPScore"), 11);
    // A count of 1 shows that forwarding performs the write once, not once in each class.
    EXPECT_EQ(engine::Prefs::GetInt("PPAverageCount"), 1);
    EXPECT_EQ(owner.highScore, 11);
}

}  // namespace
}  // namespace Kestrow::Pelloran::Gameplay
