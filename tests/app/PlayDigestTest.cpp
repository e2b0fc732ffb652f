// The figures of one seeded headless session of the bot, held against the digest recorded in
// tests/fixtures/play-digest.json. Whatever changes play (a designer value, the spawner's draws,
// the jump, the judging of landings and deaths, the bot) changes them. When the change is
// meant, re-record the digest and commit it with the change:
//
//     scripts/record-digest
//
// The bot plays below its best, so taps come early and late, landings miss perfection and
// the character dies: the figures cover the paths a perfect player never takes. The session is
// short enough to stay quick in the sanitizer build.
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/RunCommand.h"
#include "tests/support/ScopedAssetFolder.h"
#include "tests/support/ScopedDataFolder.h"

namespace {

// Five runs of a clumsy bot on a seed whose runs hold deaths, a perfect streak into fever and
// landings on bars still swinging, which break a streak.
constexpr const char* kSession = "--headless --autoplay=0.6 --runs 5 --seed 23";
constexpr const char* kDigestFile = "play-digest.json";
// Set (to anything) by scripts/record-digest: the test writes the digest instead of reading it.
constexpr const char* kRecordVariable = "PELLORAN_RECORD_DIGEST";
constexpr const char* kRerecord =
    "If the change of play is meant, run scripts/record-digest and commit "
    "tests/fixtures/play-digest.json with it.";

// Summary figures that follow from play alone (the wall time and speed-up do not).
constexpr std::array kSummaryFigures = {"runs", "scores", "jumps", "perfectJumps", "frames"};
// What the session leaves in the stores: the end-of-run scores, the best run's jumps and the
// currency it saved. Day tracking and dates are left out: they follow the calendar.
constexpr std::array kStoredPrefs = {"PPHighScore", "PPAverageScore", "PPAverageCount"};
constexpr std::array kStoredSaves = {"ScoreValue", "TopJumpsValue", "TopPerfectJumpsValue",
                                     "TotalCurrencyValue"};

using Outcome = testsupport::CommandOutcome;

Outcome RunGame(const std::string& arguments) {
    return testsupport::RunCommand(std::string(PELLORAN_BINARY) + " " + arguments + " 2>/dev/null");
}

using Json = nlohmann::ordered_json;

// The value of `key` in one store of a dump (--dump-saves); null when the store lacks it.
Json Stored(const Json& stores, const char* store, const char* key) {
    const Json& entries = stores.at(store);
    return entries.contains(key) ? entries.at(key).at("value") : Json();
}

// Plays the session in a fresh data folder; its figures, or null after a failed expectation.
Json PlaySession() {
    testsupport::ScopedDataFolder folder;
    const std::string dataDir = "--data-dir '" + folder.Path().string() + "'";
    const Outcome run = RunGame(dataDir + " " + kSession);
    EXPECT_EQ(run.status, 0) << run.out;
    const Json summary = Json::parse(run.out, nullptr, false);
    if (run.status != 0 || summary.is_discarded()) {
        ADD_FAILURE() << "no summary: " << run.out;
        return nullptr;
    }
    Json figures;
    for (const char* key : kSummaryFigures) {
        figures[key] = summary.value(key, Json());
    }
    const Outcome dump = RunGame(dataDir + " --dump-saves");
    const Json stores = Json::parse(dump.out, nullptr, false);
    if (dump.status != 0 || stores.is_discarded()) {
        ADD_FAILURE() << "no dump of the stores: " << dump.out;
        return nullptr;
    }
    for (const char* key : kStoredPrefs) {
        figures["prefs"][key] = Stored(stores, "prefs", key);
    }
    for (const char* key : kStoredSaves) {
        figures["save"][key] = Stored(stores, "save", key);
    }
    return figures;
}

TEST(PlayDigest, ASeededSessionOfTheBotPlaysAsRecorded) {
    const Json figures = PlaySession();
    ASSERT_FALSE(figures.is_null());
    const std::filesystem::path file = testsupport::FixturePath(kDigestFile);

    if (std::getenv(kRecordVariable) != nullptr) {
        const Json digest = {{"session", kSession}, {"figures", figures}};
        std::ofstream(file) << digest.dump(2) << "\n";
        GTEST_SKIP() << "recorded " << file;
    }

    const Json digest = Json::parse(testsupport::ReadBytes(file), nullptr, false);
    ASSERT_TRUE(digest.is_object()) << "no digest in " << file << ". " << kRerecord;
    ASSERT_EQ(digest.value("session", ""), kSession)
        << "the digest was recorded for another session. " << kRerecord;
    const Json recorded = digest.value("figures", Json::object());
    std::string changes;
    for (const auto& [key, value] : figures.items()) {
        const Json was = recorded.value(key, Json());
        if (value != was) {
            changes += "\n  " + key + ": now " + value.dump() + ", recorded " + was.dump();
        }
    }
    for (const auto& [key, value] : recorded.items()) {
        if (!figures.contains(key)) {
            changes += "\n  " + key + ": no longer measured, recorded " + value.dump();
        }
    }
    EXPECT_TRUE(changes.empty()) << "play changed (" << kSession << "):" << changes << "\n"
                                 << kRerecord;
}

}  // namespace
