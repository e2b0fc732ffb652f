/*
 * Checks that stats keep their values across launches, that daily stats start again only on a
 * later day, and what delayed saves write. A test starts a manager on a set of recipes, feeds it
 * events through Notify, then restarts it or reads SaveManager to see what was stored. The
 * fixture's `now` serves as the clock, so moving it plays a change of day. A manager saves at
 * shutdown unless saveStatsOnDestroy is off, which is how some tests see the delayed write alone.
 */
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/stats/StatManager.h"
#include "tests/framework/stats/StatsFixture.h"

namespace statstest {
namespace {

using std::chrono::hours;

class StatPersistenceTest : public StatsFixture {};

// Three stats listen to UpdateScore, so one event updates the top, the average and the kept list
// together.
std::vector<StatRecipe> RunStats() {
    return {{"TotalRuns", "UpdateRuns", StatType::Total},
            {"TopScore", "UpdateScore", StatType::Top},
            {"AverageScore", "UpdateScore", StatType::Average, StatValueType::Float},
            {"AverageTopScore", "UpdateScore", StatType::AverageTop, StatValueType::Float},
            {"Label", "UpdateLabel", StatType::Current, StatValueType::String},
            {"Ratio", "UpdateRatio", StatType::Current, StatValueType::Double},
            {"Flag", "UpdateFlag", StatType::Current, StatValueType::Bool}};
}

// No save is called here: the values are written as Restart shuts the first manager down. Scores
// 10, 30 and 20 give a top of 30 and an average of 60 / 3 = 20. The count of 3 must be stored too,
// or a later score could not be weighted correctly.
TEST_F(StatPersistenceTest, ValuesSurviveARestart) {
    Start(MakeData(RunStats()));
    for (int score : {10, 30, 20}) {
        Notify("UpdateScore", {score});
        Notify("UpdateRuns", {1});
    }
    Manager().GetStatFromName("Label")->SetStatValue(StatValue("gold"));
    Manager().GetStatFromName("Ratio")->SetStatValue(StatValue(0.125));
    Manager().GetStatFromName("Flag")->SetStatValue(StatValue(true));

    Restart(MakeData(RunStats()));
    EXPECT_EQ(IntOf("TotalRuns"), 3);
    EXPECT_EQ(IntOf("TopScore"), 30);
    const Stat* average = Manager().GetStatFromName("AverageScore");
    EXPECT_FLOAT_EQ(average->GetStatValue().GetValue<float>(), 20.0F);
    EXPECT_EQ(average->GetStatAVG().GetValue<std::int32_t>(), 3);
    const Stat* averageTop = Manager().GetStatFromName("AverageTopScore");
    ASSERT_EQ(averageTop->GetStatValues().size(), 3U);
    EXPECT_FLOAT_EQ(averageTop->GetStatValues().back().GetValue<float>(), 30.0F);
    EXPECT_EQ(Manager().GetStatValue("Label").GetText(), "gold");
    EXPECT_DOUBLE_EQ(Manager().GetStatValue("Ratio").GetValue<double>(), 0.125);
    EXPECT_TRUE(Manager().GetStatValue("Flag").GetValue<bool>());
}

// Keys are the stat's name plus a suffix, with a further key ending in Type that marks whole
// numbers as 1 and floats as 2. Changing a suffix or a number would leave data saved earlier
// unmatched.
TEST_F(StatPersistenceTest, StoredUnderTheSaveLayersKeys) {
    Start(MakeData(RunStats()));
    Notify("UpdateScore", {12});
    Notify("UpdateRuns", {1});
    Manager().SaveAllStats(false);
    const struct {
        std::string key;
        int expected;
    } ints[] = {{"TotalRunsValue", 1},           {"TotalRunsValueType", 1},
                {"TopScoreValue", 12},           {"AverageScoreValueType", 2},
                {"AverageScoreAverageCount", 1}, {"AverageScoreAverageCountType", 1},
                {"AverageTopScoreValuesType", 2}};
    for (const auto& c : ints) {
        EXPECT_TRUE(SaveManager::Exists(c.key)) << c.key;
        EXPECT_EQ(SaveManager::Load<int>(c.key), c.expected) << c.key;
    }
    EXPECT_FLOAT_EQ(SaveManager::Load<float>("AverageScoreValue"), 12.0F);
    EXPECT_EQ(SaveManager::LoadArray<float>("AverageTopScoreValues"), std::vector<float>{12.0F});
    EXPECT_FALSE(SaveManager::Exists("TotalRunsValues"));
    EXPECT_FALSE(SaveManager::Exists("TotalRunsDate"));
}

// The empty list makes the live value 0, but the next save skips it, so the stored list still
// holds the 8 from the first save.
TEST_F(StatPersistenceTest, AnEmptyKeptListLeavesTheStoredListAlone) {
    Start(MakeData(RunStats()));
    Notify("UpdateScore", {8});
    Manager().SaveAllStats(false);
    Manager().GetStatFromName("AverageTopScore")->SetStatValues({});
    EXPECT_FLOAT_EQ(Manager().GetStatValue("AverageTopScore").GetValue<float>(), 0.0F);
    Manager().SaveAllStats(false);
    EXPECT_EQ(SaveManager::LoadArray<float>("AverageTopScoreValues"), std::vector<float>{8.0F});
}

std::vector<StatRecipe> DailyStats() {
    return {{"TodaysBestScore", "UpdateScore", StatType::Top, StatValueType::Int,
             StatResetPeriod::Daily},
            {"TopScore", "UpdateScore", StatType::Top}};
}

// The day of the year alone would not do: 10 March 2027 must reset a value from 10 March 2026. An
// earlier date must not reset, so the rule is a later day, not a different one.
TEST_F(StatPersistenceTest, ADailyStatResetsOncePerNewCalendarDay) {
    const DateTime day = LocalNoon(2026, 3, 10);
    const struct {
        std::string label;
        DateTime relaunch;
        int expected;
    } cases[] = {
        {"later the same day", day + hours(5), 30},
        {"the next day", LocalNoon(2026, 3, 11), 0},
        {"a week later", LocalNoon(2026, 3, 17), 0},
        {"the same day of the next year", LocalNoon(2027, 3, 10), 0},
        {"a clock set back a day keeps the day's value", LocalNoon(2026, 3, 9), 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        now = day;
        Start(MakeData(DailyStats()));
        Notify("UpdateScore", {30});
        now = c.relaunch;
        Restart(MakeData(DailyStats()));
        EXPECT_EQ(IntOf("TodaysBestScore"), c.expected);
        EXPECT_EQ(IntOf("TopScore"), 30);
        // The order matters: shutting down writes the stats, so deleting first would leave 30 in
        // store for the next row.
        Stop();
        SaveManager::DeleteAll();
    }
}

// The second launch is 24 hours on and resets. The third, 3 hours later, must still fall on that
// day, so the starting hour has to leave that much room before midnight.
TEST_F(StatPersistenceTest, ANewDaysValueIsNotResetAgainThatDay) {
    Start(MakeData(DailyStats()));
    Notify("UpdateScore", {30});
    now += hours(24);
    Restart(MakeData(DailyStats()));
    EXPECT_EQ(IntOf("TodaysBestScore"), 0);
    Notify("UpdateScore", {12});
    now += hours(3);
    Restart(MakeData(DailyStats()));
    EXPECT_EQ(IntOf("TodaysBestScore"), 12);
    EXPECT_EQ(IntOf("TopScore"), 30);
}

// There is no restart, so the reset has to come with the event. 10 replaces 30 although it is
// lower, as the first score of the new day, and 5 then leaves it at 10.
TEST_F(StatPersistenceTest, ADailyStatRunningThroughMidnightStartsTheNewDayAtItsNextEvent) {
    Start(MakeData(DailyStats()));
    Notify("UpdateScore", {30});
    now += hours(24);
    Notify("UpdateScore", {10});
    EXPECT_EQ(IntOf("TodaysBestScore"), 10);
    Notify("UpdateScore", {5});
    EXPECT_EQ(IntOf("TodaysBestScore"), 10);
}

// The player moves the device's clock around: every step is a launch (or, in one session,
// just the next event) on the step's day that counts one jump, and the daily count must
// start again only on a day later than any it has counted on.
struct ClockStep {
    DateTime day;
    int expectedJumps;
};

struct ClockSequence {
    std::string label;
    std::vector<ClockStep> steps;
};

// The day to compare with is the latest one counted on, not the last one. In the sequence 15, 14,
// 15 January the counts are 1, 2, 3, because returning to the 15th is not later than the 15th;
// only the 16th would start again at 1.
std::vector<ClockSequence> ClockSequences() {
    const DateTime jan14 = LocalNoon(2027, 1, 14);
    const DateTime jan15 = LocalNoon(2027, 1, 15);
    const DateTime jan16 = LocalNoon(2027, 1, 16);
    return {
        {"the same day", {{jan15, 1}, {jan15 + hours(4), 2}}},
        {"the next day", {{jan15, 1}, {jan16, 1}}},
        {"back a day and forward again", {{jan15, 1}, {jan14, 2}, {jan15, 3}}},
        {"back a day, then the real next day", {{jan15, 1}, {jan14, 2}, {jan16, 1}}},
        {"back three days, then a day at a time",
         {{jan15, 1},
          {LocalNoon(2027, 1, 12), 2},
          {LocalNoon(2027, 1, 13), 3},
          {jan14, 4},
          {jan15, 5},
          {jan16, 1}}},
        {"back a year to the same day of the year and forward again",
         {{jan15, 1}, {LocalNoon(2026, 1, 15), 2}, {jan15, 3}}},
        {"the same day of the next year", {{jan15, 1}, {LocalNoon(2028, 1, 15), 1}}},
        {"over new year and back",
         {{LocalNoon(2026, 12, 31), 1},
          {LocalNoon(2027, 1, 1), 1},
          {LocalNoon(2026, 12, 31), 2},
          {LocalNoon(2027, 1, 1), 3},
          {LocalNoon(2027, 1, 2), 1}}},
    };
}

std::vector<StatRecipe> JumpStats() {
    return {
        {"TodaysJumps", "UpdateJumps", StatType::Total, StatValueType::Int, StatResetPeriod::Daily},
        {"TotalJumps", "UpdateJumps", StatType::Total}};
}

// Plays the sequences once with a launch per step and once in a single session, as the day has to
// be checked in both. TotalJumps never resets and so confirms that no jump is lost.
TEST_F(StatPersistenceTest, ADailyStatResetsOnlyOnADayLaterThanItsOwn) {
    for (const bool relaunch : {true, false}) {
        for (const ClockSequence& sequence : ClockSequences()) {
            SCOPED_TRACE(sequence.label + (relaunch ? ", relaunching" : ", in one session"));
            int jumps = 0;
            for (std::size_t i = 0; i < sequence.steps.size(); ++i) {
                const ClockStep& step = sequence.steps[i];
                now = step.day;
                if (relaunch || i == 0) {
                    Restart(MakeData(JumpStats()));
                }
                Notify("UpdateJumps", {1});
                ++jumps;
                EXPECT_EQ(IntOf("TodaysJumps"), step.expectedJumps) << "step " << i + 1;
                EXPECT_EQ(IntOf("TotalJumps"), jumps) << "step " << i + 1;
            }
            Stop();
            SaveManager::DeleteAll();
        }
    }
}

// Both stats count the same event, so different stored values would reveal a save that mixed two
// moments.
std::vector<StatRecipe> PairedStats() {
    return {{"A", "UpdateBoth", StatType::Total}, {"B", "UpdateBoth", StatType::Total}};
}

// Four frames of 0.1 s reach 0.4 of the 0.5 s delay, and a flush must not cut the wait short. Two
// more frames give 0.6, which avoids depending on how five times 0.1 rounds.
TEST_F(StatPersistenceTest, TheDelayedSaveWritesOnlyOnceItsDelayHasPassed) {
    Start(MakeData(PairedStats()));
    Manager().saveStatsOnDestroy = false;
    Notify("UpdateBoth", {4});
    Manager().SaveAllStatsAsyncDelay(0.5F);
    for (int i = 0; i < 4; ++i) {
        Frame(0.1);
    }
    Manager().FlushPendingSaves();
    EXPECT_FALSE(SaveManager::Exists("AValue"));
    Frame(0.1);
    Frame(0.1);
    Manager().FlushPendingSaves();
    EXPECT_EQ(SaveManager::Load<int>("AValue"), 4);
}

// After 200 rounds A has counted 200 events. The last save must store that count, while 200
// further events move the live value on to 400; a write that read the live stats could store
// something in between.
TEST_F(StatPersistenceTest, TheDelayedSaveWritesTheSnapshotWhileStatsKeepChanging) {
    Start(MakeData(PairedStats()), true);
    Manager().saveStatsOnDestroy = false;
    constexpr int kRounds = 200;
    for (int i = 0; i < kRounds; ++i) {
        Manager().SaveAllStatsAsyncDelay(0.0F);
        Frame();
        Notify("UpdateBoth", {1});
        EXPECT_GE(SaveManager::Load<int>("AValue"), 0);
    }
    const int atSnapshot = IntOf("A");
    Manager().SaveAllStatsAsyncDelay(0.0F);
    Frame();
    for (int i = 0; i < kRounds; ++i) {
        Notify("UpdateBoth", {1});
    }
    Manager().FlushPendingSaves();
    EXPECT_EQ(SaveManager::Load<int>("AValue"), atSnapshot);
    EXPECT_EQ(SaveManager::Load<int>("BValue"), atSnapshot);
    EXPECT_EQ(IntOf("A"), atSnapshot + kRounds);
}

// With saving at shutdown off, 9 can only be stored through the pending save, which has waited one
// frame of its 10 s. The other row shows that nothing is written without it.
TEST_F(StatPersistenceTest, ASaveStillWaitingAtExitIsWritten) {
    for (bool pending : {true, false}) {
        SCOPED_TRACE(pending ? "pending" : "nothing pending");
        Start(MakeData(PairedStats()));
        Manager().saveStatsOnDestroy = false;
        Notify("UpdateBoth", {9});
        if (pending) {
            Manager().SaveAllStatsAsyncDelay(10.0F);
            Frame();
        }
        Restart(MakeData(PairedStats()));
        EXPECT_EQ(IntOf("A"), pending ? 9 : 0);
        Manager().saveStatsOnDestroy = false;
        Stop();
        SaveManager::DeleteAll();
    }
}

// Saving at shutdown stays on here. The snapshot holds 3 while the live value is 5, so the
// shutdown save has to land after the snapshot's, or the older 3 would win.
TEST_F(StatPersistenceTest, ExitWithADelayedSaveBeingWrittenLosesNothing) {
    Start(MakeData(PairedStats()));
    Notify("UpdateBoth", {3});
    Manager().SaveAllStatsAsyncDelay(0.0F);
    Frame();
    Notify("UpdateBoth", {2});
    Restart(MakeData(PairedStats()));
    EXPECT_EQ(IntOf("A"), 5);
    EXPECT_EQ(IntOf("B"), 5);
}

}  // namespace
}  // namespace statstest
