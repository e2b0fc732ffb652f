#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "framework/events/GameEventNames.h"
#include "framework/stats/StatManager.h"
#include "framework/stats/StatValue.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/RunScore.h"
#include "game/level/ChunksManager.h"
#include "game/level/PlatformValues.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/store/Prefs.h"
#include "tests/integration/GameSceneFixture.h"

namespace Kestrow::Pelloran::Integration {
namespace {

using Framework::Stats::StatManager;

// The "design" events of the analytics file with the given id prefix, in order.
std::vector<nlohmann::json> DesignEvents(std::string_view prefix) {
    std::vector<nlohmann::json> found;
    for (const std::string& line : analytics::AnalyticsService::ReadBack()) {
        nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_object() && event.value("kind", "") == "design" &&
            event.value("id", "").starts_with(prefix)) {
            found.push_back(std::move(event));
        }
    }
    return found;
}

int StatInt(std::string_view name) {
    return StatManager::Instance().GetStatValue(name).GetValue<int>();
}

class RunOutcomeTest : public GameSceneFixture {};

// Every bar landed on scores 1 (none passes under a standing character on its own) and each
// perfect landing adds its stage's bonus; the milestone is the score
// rounded to a multiple of 5, with the score as its value.
struct MilestoneCase {
    int landings;
    int score;
    const char* milestone;
};

void PrintTo(const MilestoneCase& c, std::ostream* out) {
    *out << c.landings << " landings scoring " << c.score << " reach " << c.milestone;
}

class ScoreMilestoneTest : public GameSceneFixture,
                           public ::testing::WithParamInterface<MilestoneCase> {};

TEST_P(ScoreMilestoneTest, TheRunsScoreIsReportedRoundedToFive) {
    const MilestoneCase c = GetParam();
    ASSERT_EQ(PlayRunToDeath(c.landings), c.score);
    const std::vector<nlohmann::json> events = DesignEvents("Score:");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].value("id", ""), c.milestone);
    EXPECT_EQ(events[0].value("value", -1.0), static_cast<double>(c.score));
}

INSTANTIATE_TEST_SUITE_P(Runs, ScoreMilestoneTest,
                         ::testing::Values(MilestoneCase{4, 7, "Score:5"},
                                           MilestoneCase{6, 15, "Score:15"}),
                         [](const ::testing::TestParamInfo<MilestoneCase>& c) {
                             return "Score" + std::to_string(c.param.score) + "After" +
                                    std::to_string(c.param.landings) + "Landings";
                         });

TEST_F(RunOutcomeTest, RunsPlayedIsReportedOnlyAtItsMilestones) {
    constexpr int kRuns = 5;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE(testing::Message() << "run " << run + 1);
        ASSERT_GE(PlayRunToDeath(0), 0);
        ASSERT_TRUE(RunUntilReset());
    }
    std::vector<std::string> ids;
    for (const nlohmann::json& event : DesignEvents("RunsPlayed:")) {
        ids.push_back(event.value("id", ""));
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"RunsPlayed:1", "RunsPlayed:2", "RunsPlayed:5"}));
    EXPECT_EQ(StatInt("TotalRuns"), kRuns);
}

// A good run then a worse one: the best stays, the last and the average follow both. The
// "Score" stat (the front screen's last score) is the last run's alone.
TEST_F(RunOutcomeTest, StatsAndPreferencesAfterGameOverKeepTheBestAndTheLast) {
    const int best = PlayRunToDeath(4);
    ASSERT_GT(best, 0);
    EXPECT_EQ(StatInt("TotalRuns"), 1);
    EXPECT_EQ(StatInt("TopScore"), best);
    EXPECT_EQ(StatInt("Score"), best);
    ASSERT_TRUE(RunUntilReset());

    const int last = PlayRunToDeath(1);
    ASSERT_GT(last, 0);
    ASSERT_LT(last, best);
    EXPECT_EQ(StatInt("TotalRuns"), 2);
    EXPECT_EQ(StatInt("TopScore"), best);
    EXPECT_EQ(StatInt("Score"), last);
    ASSERT_TRUE(RunUntilReset());

    EXPECT_EQ(engine::Prefs::GetInt("PPScore", -1), last);
    EXPECT_EQ(engine::Prefs::GetInt("PPHighScore", -1), best);
    EXPECT_EQ(engine::Prefs::GetInt("PPAverageCount", -1), 2);
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("PPAverageScore", -1.0f),
                    static_cast<float>(best + last) / 2.0f);
    EXPECT_EQ(engine::Prefs::GetInt("PPTodayScore", -1), best);
    EXPECT_TRUE(engine::Prefs::HasKey("PPTodayTime"));
    EXPECT_EQ(engine::Prefs::GetInt("PPFirstTime", -1), 0);

    // The delayed save after a game over has written the counts where the next session
    // loads them.
    StatManager::Instance().FlushPendingSaves();
    EXPECT_EQ(Framework::Stats::StatValue::Load("TotalRunsValue").GetValue<int>(), 2);
    EXPECT_EQ(Framework::Stats::StatValue::Load("TopScoreValue").GetValue<int>(), best);
    EXPECT_EQ(Framework::Stats::StatValue::Load("ScoreValue").GetValue<int>(), last);
}

// The end of a run is one batch: the moment the run is over, before the delayed stat save has
// had its half second, the save file already counts the run the preferences average over, so
// a kill then cannot leave the two apart.
TEST_F(RunOutcomeTest, ARunsEndLandsItsScoresAndItsStatisticsTogether) {
    const int score = PlayRunToDeath(2);
    ASSERT_GT(score, 0);
    EXPECT_EQ(engine::Prefs::GetInt("PPAverageCount", -1), 1);
    EXPECT_EQ(engine::Prefs::GetInt("PPScore", -1), score);
    EXPECT_EQ(Framework::Stats::StatValue::Load("TotalRunsValue").GetValue<int>(), 1);
    EXPECT_EQ(Framework::Stats::StatValue::Load("ScoreValue").GetValue<int>(), score);
}

// A fixed noon, far from any change of date while a test runs.
std::chrono::system_clock::time_point Noon() {
    return std::chrono::sys_days{std::chrono::year{2026} / 3 / 14} + std::chrono::hours{12};
}

// The streak of days played is read when the scene starts, from the last day stored.
struct DayStreakCase {
    int lastPlayedDaysAgo;
    int storedCount;
    int expectedCount;
};

void PrintTo(const DayStreakCase& c, std::ostream* out) {
    *out << "last played " << c.lastPlayedDaysAgo << " days ago, streak " << c.storedCount
         << " becomes " << c.expectedCount;
}

class DayStreakTest : public GameSceneFixture,
                      public ::testing::WithParamInterface<DayStreakCase> {};

TEST_P(DayStreakTest, TheSceneCountsDaysPlayedInARow) {
    const DayStreakCase c = GetParam();
    Gameplay::GameManager::SetNowForTests(Noon());
    const int today = Gameplay::GameManager::GetCurrentDay();
    engine::Prefs::SetInt("DayPlayLast", today - c.lastPlayedDaysAgo);
    engine::Prefs::SetInt("DayPlayCount", c.storedCount);
    LoadScene(kSeed);
    EXPECT_EQ(StatInt("DaysPlayedInARow"), c.expectedCount);
    EXPECT_EQ(engine::Prefs::GetInt("DayPlayLast", -1), today);
    EXPECT_EQ(engine::Prefs::GetInt("DayPlayCount", -1), c.expectedCount);
}

INSTANTIATE_TEST_SUITE_P(Days, DayStreakTest,
                         ::testing::Values(DayStreakCase{1, 3, 4}, DayStreakCase{0, 3, 3},
                                           DayStreakCase{2, 3, 1}, DayStreakCase{30, 9, 1}),
                         [](const ::testing::TestParamInfo<DayStreakCase>& c) {
                             return "Streak" + std::to_string(c.param.storedCount) + "Played" +
                                    std::to_string(c.param.lastPlayedDaysAgo) + "DaysAgo";
                         });

// Today's best starts again on a new calendar day; the best of all time does not.
class TodayScoreTest : public GameSceneFixture {};

TEST_F(TodayScoreTest, ANewDayStartsTodaysBestAfreshAndKeepsTheHighScore) {
    const auto noon =
        std::chrono::sys_days{std::chrono::year{2026} / 3 / 14} + std::chrono::hours{12};
    Gameplay::GameManager::SetNowForTests(noon);
    const int first = PlayRunToDeath(4);
    ASSERT_TRUE(RunUntilReset());
    const int sameDay = PlayRunToDeath(1);
    ASSERT_TRUE(RunUntilReset());
    ASSERT_LT(sameDay, first);
    EXPECT_EQ(engine::Prefs::GetInt("PPTodayScore", -1), first);

    Gameplay::GameManager::SetNowForTests(noon + std::chrono::hours{24});
    const int nextDay = PlayRunToDeath(1);
    ASSERT_TRUE(RunUntilReset());
    EXPECT_EQ(engine::Prefs::GetInt("PPTodayScore", -1), nextDay);
    EXPECT_EQ(engine::Prefs::GetInt("PPHighScore", -1), first);
    EXPECT_EQ(Gameplay::RunScore::instance->todayScore, nextDay);
}

// What a session plays when its taps ignore the bars: a fixed beat, so where it dies
// depends on the tower the seed built.
struct SessionResult {
    int score = 0;
    int jumps = 0;
    std::vector<float> speeds;
    std::vector<float> delays;
};

class DeterminismTest : public GameSceneFixture {
  protected:
    // Often enough that the first tap comes before the first bar reaches the character.
    static constexpr int kTapEveryFrames = 40;

    SessionResult PlaySession(std::uint64_t seed) {
        LoadScene(seed);
        StartRun();
        SessionResult result;
        for (const Level::PlatformValues& values : chunks().pValuesList) {
            result.speeds.push_back(values.Speed);
            result.delays.push_back(values.Delay);
        }
        int frame = 0;
        const bool died = RunUntil([&] {
            if (!manager().gameStarted) {
                return true;
            }
            if (++frame % kTapEveryFrames == 0) {
                input().TapNextFrame();
            }
            return false;
        });
        EXPECT_TRUE(died);
        result.score = chunks().Score();
        result.jumps = player().jumpCount;
        EXPECT_TRUE(RunUntilReset());
        return result;
    }
};

TEST_F(DeterminismTest, OneSeedGivesOneRunAndAnotherSeedAnotherTower) {
    constexpr std::uint64_t kRunSeed = 11;
    const SessionResult first = PlaySession(kRunSeed);
    const SessionResult second = PlaySession(kRunSeed);
    EXPECT_EQ(first.score, second.score);
    EXPECT_EQ(first.jumps, second.jumps);
    EXPECT_EQ(first.speeds, second.speeds);
    EXPECT_EQ(first.delays, second.delays);
    EXPECT_GT(first.jumps, 0);

    const SessionResult other = PlaySession(kRunSeed + 1);
    EXPECT_NE(first.speeds, other.speeds);
}

}  // namespace
}  // namespace Kestrow::Pelloran::Integration
