// The level progression as the program plays it: the bot in the progression's cohort climbs
// level after level without the menus, each level counted as a run, and the level reached is
// where the next session of the same player starts.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/analytics/AnalyticsService.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ScopedDataFolder.h"

namespace {

constexpr int kRuns = 5;
// Five levels take about 6,000 frames; a level that never ends runs into this cap.
constexpr int kFrameCap = 30000;

nlohmann::json PlayLevels(const std::filesystem::path& data) {
    const testsupport::CommandOutcome run = testsupport::RunCommand(
        std::string(PELLORAN_BINARY) + " --headless --autoplay --seed 7 --runs " +
        std::to_string(kRuns) + " --frames " + std::to_string(kFrameCap) +
        " --cohort LevelingProgression --data-dir '" + data.string() + "' 2>/dev/null");
    EXPECT_EQ(run.status, 0);
    return nlohmann::json::parse(run.out, nullptr, false);
}

// The "Leveling" progression events of the analytics file, as "Start 1", "Complete 1"…
std::vector<std::string> Progression(const std::filesystem::path& data) {
    std::vector<std::string> found;
    for (const std::string& line : analytics::AnalyticsService::ReadLines(
             data / std::string(analytics::AnalyticsService::kFileName))) {
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_object() && event.value("p1", "") == "Leveling") {
            found.push_back(event.value("status", "") + " " + event.value("p2", ""));
        }
    }
    return found;
}

std::vector<std::string> Climbed(int from, int levels) {
    std::vector<std::string> events;
    for (int level = from; level < from + levels; ++level) {
        events.push_back("Start " + std::to_string(level));
        events.push_back("Complete " + std::to_string(level));
    }
    return events;
}

TEST(LevelingProgram, TheBotClimbsLevelsWithoutTheMenusAndTheNextSessionGoesOn) {
    testsupport::ScopedDataFolder folder;
    const nlohmann::json first = PlayLevels(folder.Path());
    ASSERT_TRUE(first.is_object());
    EXPECT_EQ(first.at("runs"), kRuns);
    EXPECT_LT(first.at("frames").get<int>(), kFrameCap);
    EXPECT_EQ(first.at("level"), kRuns + 1);
    const std::vector<int> scores = first.at("scores").get<std::vector<int>>();
    ASSERT_EQ(scores.size(), static_cast<std::size_t>(kRuns));
    for (std::size_t i = 1; i < scores.size(); ++i) {
        EXPECT_GT(scores[i], scores[i - 1]) << "a level won alive keeps the run's score";
    }
    EXPECT_EQ(Progression(folder.Path()), Climbed(1, kRuns));

    const nlohmann::json second = PlayLevels(folder.Path());
    ASSERT_TRUE(second.is_object());
    EXPECT_EQ(second.at("level"), 2 * kRuns + 1) << "the saved level is where play resumes";
    std::vector<std::string> both = Climbed(1, kRuns);
    const std::vector<std::string> resumed = Climbed(kRuns + 1, kRuns);
    both.insert(both.end(), resumed.begin(), resumed.end());
    EXPECT_EQ(Progression(folder.Path()), both);
}

TEST(LevelingProgram, AnotherCohortsSummaryNamesNoLevel) {
    testsupport::ScopedDataFolder folder;
    const testsupport::CommandOutcome run = testsupport::RunCommand(
        std::string(PELLORAN_BINARY) + " --headless --frames 120 --data-dir '" +
        folder.Path().string() + "' 2>/dev/null");
    ASSERT_EQ(run.status, 0);
    const nlohmann::json summary = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_TRUE(summary.is_object());
    EXPECT_FALSE(summary.contains("level"));
}

}  // namespace
