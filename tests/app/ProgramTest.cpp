// The program as a player or a support script starts it: a child process per case.
#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/io.hpp>

#include "platform/engine/DesignerAsset.h"
#include "platform/engine/render/RgbaImage.h"
#include "platform/engine/render/Screenshot.h"
#include "platform/engine/store/Prefs.h"
#include "platform/savefile/SaveFile.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ScopedDataFolder.h"

namespace {

using Outcome = testsupport::CommandOutcome;
using testsupport::RunCommand;

// Runs the game with `arguments` (shell words), standard error kept apart from the output.
Outcome RunGame(const std::string& arguments) {
    return RunCommand(std::string(PELLORAN_BINARY) + " " + arguments + " 2>/dev/null");
}

std::string Quoted(const std::filesystem::path& path) {
    // Single quotes keep spaces and shell signs in the path literal. The path itself must not
    // contain a single quote.
    return "'" + path.string() + "'";
}

TEST(Program, HeadlessFramesEndWithAOneLineSummary) {
    testsupport::ScopedDataFolder folder;
    const Outcome run = RunGame("--data-dir " + Quoted(folder.Path()) + " --headless --frames 120");
    ASSERT_EQ(run.status, 0);
    ASSERT_FALSE(run.out.empty());
    // The first newline is also the last byte, so there is exactly one line. On empty output both
    // sides would be npos and the check would pass, hence the assertion before it.
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << run.out;
    const nlohmann::json summary = nlohmann::json::parse(run.out);
    EXPECT_EQ(summary.at("frames"), 120);
    // 120 frames in 2 simulated seconds means a fixed step of 1/60 s, whatever the real time
    // taken.
    EXPECT_NEAR(summary.at("simSeconds").get<double>(), 2.0, 1e-6);
    EXPECT_EQ(summary.at("runs"), 0) << "two seconds are too short for a run to end";
    // Checked for presence alone, since wall time and speedup differ from machine to machine.
    for (const char* key : {"scores", "jumps", "perfectJumps", "wallSeconds", "speedup", "seed"}) {
        EXPECT_TRUE(summary.contains(key)) << key;
    }
}

// The overlay only looks: a session with --fps plays exactly as one without, and says the
// figure in the log as it goes.
TEST(Program, HeadlessFpsLogsTheFigureAndPlaysTheSame) {
    testsupport::ScopedDataFolder plainFolder;
    testsupport::ScopedDataFolder fpsFolder;
    const std::string session = " --headless --autoplay --seed 7 --frames 1800";
    const Outcome plain = RunGame("--data-dir " + Quoted(plainFolder.Path()) + session);
    const std::filesystem::path log = fpsFolder.Path() / "stderr.txt";
    const Outcome counted =
        RunCommand(std::string(PELLORAN_BINARY) + " --data-dir " +
                   Quoted(fpsFolder.Path() / "data") + session + " --fps 2>" + Quoted(log));
    ASSERT_EQ(plain.status, 0);
    ASSERT_EQ(counted.status, 0);
    const nlohmann::json without = nlohmann::json::parse(plain.out);
    const nlohmann::json with = nlohmann::json::parse(counted.out);
    for (const char* key : {"runs", "scores", "jumps", "perfectJumps", "frames"}) {
        EXPECT_EQ(with.at(key), without.at(key)) << key;
    }
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("FPS: "), std::string::npos);
}

TEST(Program, DumpSavesPrintsBothStoresSortedWithTypes) {
    testsupport::ScopedDataFolder folder;
    engine::Prefs::SetInt("PPHighScore", 42);
    engine::Prefs::SetString("AB Test Loading", "B");
    // The preferences are written out before the child starts, because it is a separate process
    // and sees just what is on disk.
    engine::Prefs::Save();
    savefile::SaveFile::Save("SavedCurrency", 5);
    savefile::SaveFile::Save("CharacterUnlocked3", true);
    savefile::SaveFile::Save("TopScoreValues", std::vector<int>{3, 1, 2});

    const Outcome run = RunGame("--data-dir " + Quoted(folder.Path()) + " --dump-saves");
    ASSERT_EQ(run.status, 0);
    const nlohmann::json dump = nlohmann::json::parse(run.out);
    // nlohmann::json reads a list of pairs that start with strings as an object, while {3, 1, 2}
    // further down becomes an array. The parentheses shield the commas from the macro.
    EXPECT_EQ(dump.at("prefs").at("PPHighScore"), (nlohmann::json{{"type", "int"}, {"value", 42}}));
    EXPECT_EQ(dump.at("prefs").at("AB Test Loading").at("type"), "text");
    EXPECT_EQ(dump.at("save").at("SavedCurrency"), (nlohmann::json{{"type", "int"}, {"value", 5}}));
    EXPECT_EQ(dump.at("save").at("CharacterUnlocked3").at("value"), true);
    EXPECT_EQ(dump.at("save").at("TopScoreValues").at("type"), "array");
    EXPECT_EQ(dump.at("save").at("TopScoreValues").at("value"), (nlohmann::json{3, 1, 2}));
    // Looks at the raw text because the parsed object sorts its own keys and would hide the
    // printed order.
    EXPECT_LT(run.out.find("CharacterUnlocked3"), run.out.find("SavedCurrency"))
        << "keys are printed sorted";
}

TEST(Program, DumpOfAnEmptyFolderCreatesNothing) {
    testsupport::ScopedDataFolder folder;
    // A path below the scoped folder that nothing has created, so its absence afterwards shows
    // that dumping is read-only.
    const std::filesystem::path missing = folder.Path() / "never-played";
    const Outcome run = RunGame("--data-dir " + Quoted(missing) + " --dump-saves");
    ASSERT_EQ(run.status, 0);
    // The empty objects are spelled out because empty braces would make a JSON null.
    EXPECT_EQ(nlohmann::json::parse(run.out), (nlohmann::json{{"prefs", nlohmann::json::object()},
                                                              {"save", nlohmann::json::object()}}));
    EXPECT_FALSE(std::filesystem::exists(missing));
}

// Runs the game with `arguments`, what it prints on standard error in `out` (and nothing
// else: a refusal prints no summary).
Outcome RunGameForErrors(const std::string& arguments) {
    // Bounded, so a start that plays where it should refuse fails instead of running for hours.
    return RunCommand("timeout 120 " + std::string(PELLORAN_BINARY) + " " + arguments +
                      " 2>&1 >/dev/null");
}

TEST(Program, BadFlagsExitWithStatusTwo) {
    // The parser rejects these lines, so no data folder is passed.
    const std::array<std::string, 3> cases = {"--frames 5", "--headless --frames 0", "--bogus"};
    for (const std::string& arguments : cases) {
        SCOPED_TRACE(arguments);
        const Outcome run = RunGame(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.out.empty()) << "errors go to standard error";
    }
}

// A refusal comes before any play: were these played, the session of a hundred million frames
// would run for hours and end at the harness's bound instead.
TEST(Program, AValueOutOfRangeIsRefusedBeforePlayWithStatusTwoAndOneReason) {
    testsupport::ScopedDataFolder folder;
    const std::filesystem::path script = folder.Path() / "tour.txt";
    testsupport::WriteBytes(script, "1 tap Play\n2.0 hop\n");
    const std::string longSession = " --frames 100000000 --autoplay --seed 1";
    struct Case {
        std::string arguments;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"--headless --seed 18446744073709551616" + longSession, "--seed"},
        {"--headless --autoplay=nan --frames 100000000", "not 'nan'"},
        {"--headless --script " + Quoted(script), script.string() + ":2: unknown step 'hop'"},
        {"--screenshot " + Quoted(folder.Path()) + longSession, "is a folder"},
        {"--screenshot /proc/pelloran.png" + longSession, "cannot write '/proc/pelloran.png'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Outcome run =
            RunGameForErrors("--data-dir " + Quoted(folder.Path() / "data") + " " + c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out.rfind("pelloran: ", 0), 0U) << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / "data"))
            << "a refused start makes no data folder";
    }
}

// A copy of the game started in the background, its output thrown away; killed when it goes.
class BackgroundGame {
  public:
    explicit BackgroundGame(const std::vector<std::string>& arguments) {
        std::vector<std::string> words{PELLORAN_BINARY};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, words[0].c_str(), &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~BackgroundGame() { Kill(); }
    BackgroundGame(const BackgroundGame&) = delete;
    BackgroundGame& operator=(const BackgroundGame&) = delete;

    pid_t pid() const { return pid_; }
    bool Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }
    // SIGKILL: no exit path of the game's own runs, so whatever lets go of the folder then is
    // the kernel's doing.
    void Kill() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

  private:
    pid_t pid_ = -1;
};

TEST(Program, OneDataFolderHoldsOneCopyOfTheGame) {
    testsupport::ScopedDataFolder folder;
    BackgroundGame first(
        {"--data-dir", folder.Path().string(), "--headless", "--autoplay", "--runs", "1000000"});
    ASSERT_GT(first.pid(), 0);
    // The first copy is in once its process id is in the lock file.
    const std::filesystem::path lockFile = folder.Path() / "pelloran.lock";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (testsupport::ReadBytes(lockFile) != std::to_string(first.pid()) + "\n" &&
           first.Running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(first.Running());
    ASSERT_EQ(testsupport::ReadBytes(lockFile), std::to_string(first.pid()) + "\n");

    const Outcome second =
        RunGameForErrors("--data-dir " + Quoted(folder.Path()) + " --headless --frames 1");
    EXPECT_EQ(second.status, 2);
    EXPECT_NE(second.out.find("pelloran: the data folder '" + folder.Path().string() +
                              "' is in use by another copy of the game (process " +
                              std::to_string(first.pid()) + ")"),
              std::string::npos)
        << second.out;
    EXPECT_EQ(second.out.find("scores"), std::string::npos) << "the second copy did not play";

    const Outcome dump = RunGame("--data-dir " + Quoted(folder.Path()) + " --dump-saves");
    EXPECT_EQ(dump.status, 0) << "reading the stores needs no lock";
    EXPECT_TRUE(nlohmann::json::parse(dump.out, nullptr, false).contains("prefs")) << dump.out;

    first.Kill();
    const Outcome after = RunGame("--data-dir " + Quoted(folder.Path()) + " --headless --frames 1");
    EXPECT_EQ(after.status, 0) << "a killed copy leaves the folder free";
}

// A player who kills the game mid-run loses at most that run (a clumsy bot ends runs often): the
// scores of each finished run (a preference) and its count (a statistic of the save file) land
// together, so after every kill the two stores agree on how many runs there were.
TEST(Program, AKillDuringPlayNeverLeavesTheStoresDisagreeingOnTheRuns) {
    testsupport::ScopedDataFolder folder;
    // One run played to its end first: a new player's first run waits for the bot's first
    // tap and lasts longer, and the kills are meant for the runs of a player who has played.
    // Its length, start-up included, is this machine's pace today: the kills are spread over
    // multiples of it, so a machine slowed by other work still sees runs end between kills.
    const auto firstStart = std::chrono::steady_clock::now();
    const Outcome first = RunGame("--data-dir " + Quoted(folder.Path()) +
                                  " --headless --autoplay=0.2 --runs 1 --seed 99");
    ASSERT_EQ(first.status, 0) << first.out;
    const auto pace = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - firstStart);
    constexpr int kKills = 10;
    int lastRuns = 1;
    for (int kill = 0; kill < kKills; ++kill) {
        BackgroundGame game({"--data-dir", folder.Path().string(), "--headless", "--autoplay=0.2",
                             "--runs", "1000000", "--seed", std::to_string(kill + 1)});
        ASSERT_GT(game.pid(), 0);
        // Spread over the start, the first runs and the middle of a run's end: from 0.4 to
        // 2.2 times the pace, in steps that never repeat a phase.
        constexpr int kSpreadSteps = 9;
        const double share = 0.4 + 0.2 * ((kill * 4) % kSpreadSteps);
        std::this_thread::sleep_for(pace * share);
        game.Kill();

        const Outcome dump = RunGame("--data-dir " + Quoted(folder.Path()) + " --dump-saves");
        ASSERT_EQ(dump.status, 0) << "after kill " << kill;
        const nlohmann::json saves = nlohmann::json::parse(dump.out, nullptr, false);
        ASSERT_TRUE(saves.is_object()) << dump.out;
        const nlohmann::json& prefs = saves.at("prefs");
        const nlohmann::json& save = saves.at("save");
        const int averaged = prefs.contains("PPAverageCount")
                                 ? prefs.at("PPAverageCount").at("value").get<int>()
                                 : 0;
        const int counted =
            save.contains("TotalRunsValue") ? save.at("TotalRunsValue").at("value").get<int>() : 0;
        EXPECT_EQ(averaged, counted) << "after kill " << kill;
        EXPECT_GE(counted, lastRuns) << "a kill took finished runs back, after kill " << kill;
        lastRuns = counted;
    }
    EXPECT_GT(lastRuns, 1) << "no run ended before a kill: the kills came too early to test";
}

TEST(Program, WithoutADisplayTheWindowRefusesPlainlyInsteadOfPlayingUnseen) {
    testsupport::ScopedDataFolder folder;
    // SDL's driver that draws nowhere is what a machine without a display falls back to.
    const std::string command = "SDL_VIDEODRIVER=offscreen " + std::string(PELLORAN_BINARY) +
                                " --data-dir " + Quoted(folder.Path()) + " 2>&1";
    const Outcome run = RunCommand(command);
    const std::string& said = run.out;
    // Greater than 0 rather than unequal to 0, so a crash by signal, reported as -1, fails the
    // test as well.
    EXPECT_GT(run.status, 0) << said;
    for (const char* hint : {"no display", "--headless", "--autoplay", "--screenshot"}) {
        EXPECT_NE(said.find(hint), std::string::npos) << hint << " in: " << said;
    }
}

TEST(Program, AScreenshotIsAFrameOfTheSeededRunAtTheWindowSize) {
    testsupport::ScopedDataFolder folder;
    const std::filesystem::path picture = folder.Path() / "frame.png";
    // Mesa keeps a few blocks of its unloaded drivers: not ours to report.
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + std::string(PELLORAN_BINARY) +
                                " --data-dir " + Quoted(folder.Path()) + " --screenshot " +
                                Quoted(picture) +
                                " --window 270x480 --frames 90 --seed 3 --autoplay 2>&1";
    const Outcome run = RunCommand(command);
    // Comes before the status check, because a machine without OpenGL would fail there instead of
    // being skipped. The command merges standard error into the output so that this text can be
    // found.
    if (run.out.find("cannot render offscreen") != std::string::npos) {
        GTEST_SKIP() << "no OpenGL here: " << run.out;
    }
    ASSERT_EQ(run.status, 0) << run.out;
    const std::optional<engine::render::RgbaImage> image =
        engine::render::Screenshot::LoadPng(picture);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 270);
    ASSERT_EQ(image->height, 480);

    // The default theme's sky: its top colour at the top, its bottom colour at the bottom.
    const auto near = [](glm::u8vec4 pixel, glm::ivec3 expected, int tolerance) {
        // Each channel is compared on its own and alpha is ignored. The 8-bit values widen to int
        // before the subtraction, so 85 against 92 gives 7 and doesn't wrap.
        return std::abs(pixel.r - expected.r) <= tolerance &&
               std::abs(pixel.g - expected.g) <= tolerance &&
               std::abs(pixel.b - expected.b) <= tolerance;
    };
    // Samples lie two pixels in from the corners, row 477 being two above the last row, 479. The
    // ivec4 makes a failure print numbers instead of characters.
    EXPECT_TRUE(near(image->At(2, 2), {92, 107, 199}, 10)) << glm::ivec4(image->At(2, 2));
    EXPECT_TRUE(near(image->At(2, 477), {252, 204, 148}, 10)) << glm::ivec4(image->At(2, 477));
    // Bars in the theme's warm red somewhere across the middle of the picture.
    int barPixels = 0;
    for (int y = 160; y < 400; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const glm::ivec4 p(image->At(x, y));
            // The conditional covers the whole chain of tests. A pixel (200, 60, 60) counts. The
            // upper sky (92, 107, 199) fails on its red, and the lower sky (252, 204, 148) passes
            // the first two tests but fails the last, as 252 - 204 is 48.
            barPixels += p.r > 150 && p.r - p.b > 70 && p.r - p.g > 50 ? 1 : 0;
        }
    }
    // 500 of the 64800 pixels scanned, under one percent, so the exact place of the bars doesn't
    // matter.
    EXPECT_GT(barPixels, 500);
    // The score's white digits in its box at the top centre.
    int scorePixels = 0;
    for (int y = 36; y < 108; ++y) {
        for (int x = 100; x < 170; ++x) {
            const glm::ivec4 p(image->At(x, y));
            // All three channels must be high, which keeps out the lower sky: its red is 252 but
            // its green 204.
            scorePixels += p.r > 235 && p.g > 235 && p.b > 235 ? 1 : 0;
        }
    }
    EXPECT_GT(scorePixels, 40);
}

}  // namespace

namespace {

nlohmann::json RunBot(const testsupport::ScopedDataFolder& folder, const std::string& flags) {
    const Outcome run = RunGame("--data-dir " + Quoted(folder.Path()) + " --headless " + flags);
    // EXPECT because gtest's fatal assertions can't be used in a function that returns a value.
    EXPECT_EQ(run.status, 0) << flags;
    // With exceptions off, unreadable output gives a discarded value, which the caller's
    // is_object() check turns into a plain failure.
    return nlohmann::json::parse(run.out, nullptr, false);
}

TEST(HeadlessPlay, ASeedGivesTheSameSessionAndTheStoresKeepItsRecord) {
    testsupport::ScopedDataFolder first;
    testsupport::ScopedDataFolder second;
    const std::string flags = "--autoplay=0.5 --runs 8 --seed 5";
    nlohmann::json a = RunBot(first, flags);
    nlohmann::json b = RunBot(second, flags);
    ASSERT_TRUE(a.is_object());
    ASSERT_TRUE(b.is_object());
    for (nlohmann::json* summary : {&a, &b}) {
        summary->erase("wallSeconds");
        summary->erase("speedup");
    }
    EXPECT_EQ(a, b) << "only the wall time may differ between two runs of one seed";

    const std::vector<int> scores = a.at("scores").get<std::vector<int>>();
    ASSERT_EQ(scores.size(), 8u);
    EXPECT_EQ(a.at("runs"), 8);
    EXPECT_GT(a.at("jumps").get<int>(), 0);

    const Outcome dump = RunGame("--data-dir " + Quoted(first.Path()) + " --dump-saves");
    const nlohmann::json saves = nlohmann::json::parse(dump.out);
    const nlohmann::json& prefs = saves.at("prefs");
    EXPECT_EQ(prefs.at("PPAverageCount").at("value"), 8);
    EXPECT_EQ(prefs.at("PPScore").at("value"), scores.back());
    EXPECT_EQ(prefs.at("PPHighScore").at("value"), *std::max_element(scores.begin(), scores.end()));
    EXPECT_EQ(saves.at("save").at("TotalRunsValue").at("value"), 8);
    // The front screen's last score: the last run's, not the sum of the session's.
    EXPECT_EQ(saves.at("save").at("ScoreValue").at("value"), scores.back());
}

// Every player that day meets the same tower: a daily session prints the same summary in a
// folder that has played and in a fresh one (the newcomer's guided first run does not apply),
// another date gives another, and the usual records stay as the ordinary runs left them.
TEST(HeadlessPlay, ADailyTowerIsTheSameWhateverTheFolderHasPlayed) {
    testsupport::ScopedDataFolder played;
    testsupport::ScopedDataFolder fresh;
    testsupport::ScopedDataFolder otherDay;
    const nlohmann::json usual = RunBot(played, "--autoplay=0.5 --runs 2 --seed 3");
    ASSERT_TRUE(usual.is_object());
    const std::string daily = "--autoplay=0.5 --runs 1 --daily ";
    nlohmann::json a = RunBot(played, daily + "2027-01-10");
    nlohmann::json b = RunBot(fresh, daily + "2027-01-10");
    nlohmann::json c = RunBot(otherDay, daily + "2027-01-11");
    for (nlohmann::json* summary : {&a, &b, &c}) {
        ASSERT_TRUE(summary->is_object());
        summary->erase("wallSeconds");
        summary->erase("speedup");
    }
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);

    const Outcome dump = RunGame("--data-dir " + Quoted(played.Path()) + " --dump-saves");
    const nlohmann::json saves = nlohmann::json::parse(dump.out);
    const std::vector<int> scores = usual.at("scores").get<std::vector<int>>();
    EXPECT_EQ(saves.at("prefs").at("PPHighScore").at("value"),
              *std::max_element(scores.begin(), scores.end()));
    EXPECT_EQ(saves.at("prefs").at("PPScore").at("value"), scores.back());
    EXPECT_EQ(saves.at("save").at("DailyTowerDate").at("value"), "2027-01-10");
    EXPECT_EQ(saves.at("save").at("DailyTowerBest").at("value"), a.at("scores").at(0));
    EXPECT_EQ(saves.at("save").at("TotalRunsValue").at("value"), 3);
}

TEST(HeadlessPlay, ThePerfectBotSurvivesWhereTheIdleOneDies) {
    testsupport::ScopedDataFolder folder;
    const nlohmann::json perfect = RunBot(folder, "--autoplay --frames 1800 --seed 9");
    EXPECT_EQ(perfect.at("runs"), 0) << "thirty seconds of perfect taps end no run";

    // A new player's first bar waits for the first tap, however long that takes.
    testsupport::ScopedDataFolder fresh;
    const nlohmann::json waiting = RunBot(fresh, "--autoplay=0 --frames 1800 --seed 9");
    EXPECT_EQ(waiting.at("runs"), 0) << "an idle new player is never knocked off";
    EXPECT_EQ(waiting.at("jumps"), 0);

    // Once a run has been played, nothing waits.
    testsupport::ScopedDataFolder idle;
    const nlohmann::json played = RunBot(idle, "--autoplay=0.5 --runs 1 --seed 9");
    EXPECT_EQ(played.at("runs"), 1);
    const nlohmann::json never = RunBot(idle, "--autoplay=0 --frames 1800 --seed 9");
    EXPECT_GE(never.at("runs").get<int>(), 1) << "a bot that never taps is hit by the first bar";
    EXPECT_EQ(never.at("jumps"), 0);
    for (const int score : never.at("scores").get<std::vector<int>>()) {
        EXPECT_EQ(score, 0) << "the first bar swings in at the body, so no bar rests for free";
    }
}

// A clumsy bot errs late as often as early. One that errs later than the planned moment still
// taps, late, as a late player does, so every run of these sessions lands bar after bar
// rather than ending at the first bars with no tap at all. A clumsy bot that taps may still
// die within a few bars now and then; the seed is one on which no run of these sessions does.
TEST(HeadlessPlay, AClumsyBotTapsLateRatherThanNever) {
    for (const char* skill : {"0.5", "0.6", "0.7"}) {
        SCOPED_TRACE(skill);
        testsupport::ScopedDataFolder folder;
        const nlohmann::json summary =
            RunBot(folder, std::string("--autoplay=") + skill + " --runs 3 --seed 8");
        ASSERT_TRUE(summary.is_object());
        const std::vector<int> scores = summary.at("scores").get<std::vector<int>>();
        ASSERT_EQ(scores.size(), 3u);
        EXPECT_GT(*std::min_element(scores.begin(), scores.end()), 10);
        EXPECT_GT(summary.at("jumps").get<int>(), 10 * 3);
    }
}

}  // namespace

namespace {

// The game's own designer data, copied to a folder where a test may damage it.
class AssetCopy {
  public:
    AssetCopy() {
        std::filesystem::copy(engine::DesignerAsset::Folder(), Path(),
                              std::filesystem::copy_options::recursive);
    }
    std::filesystem::path Path() const { return folder_.Path() / "assets"; }
    std::filesystem::path Bank() const { return Path() / "audio" / "sounds.json"; }

  private:
    testsupport::ScopedDataFolder folder_;
};

bool HasXvfb() {
    return RunCommand("command -v xvfb-run >/dev/null 2>&1").status == 0;
}

// The window is the one start that reads the sound bank, so only a windowed game shows what a
// damaged one does; a virtual display stands in for the player's.
TEST(WindowedGame, ADamagedSoundBankSilencesWhatItMustAndTheGamePlaysOn) {
    if (!HasXvfb()) {
        GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it): no display to "
                        "open the game's window on";
    }
    using Damage = std::function<void(nlohmann::json&)>;
    struct Case {
        const char* label;
        std::optional<std::string> text;  // the whole file; none: damage the game's bank
        Damage damage;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"missing", std::string(), nullptr, "cannot open"},
        {"not JSON", std::string("{\"categories\": ["), nullptr, "not valid JSON"},
        {"a volume in words", std::nullopt,
         [](nlohmann::json& bank) { bank["sounds"][0]["volume"] = "abc"; }, "field 'volume'"},
        {"a clip out of the sound folder", std::nullopt,
         [](nlohmann::json& bank) { bank["sounds"][0]["clips"][0] = "../../prefs"; },
         "not a plain file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AssetCopy assets;
        if (c.damage) {
            nlohmann::json bank = nlohmann::json::parse(testsupport::ReadBytes(assets.Bank()));
            c.damage(bank);
            testsupport::WriteBytes(assets.Bank(), bank.dump());
        } else if (c.text->empty()) {
            std::filesystem::remove(assets.Bank());
        } else {
            testsupport::WriteBytes(assets.Bank(), *c.text);
        }
        // A picture half a second in shows the game went on drawing after reading the bank.
        const std::filesystem::path shot = assets.Path() / "shot.png";
        const std::filesystem::path script = assets.Path() / "tour.txt";
        testsupport::WriteBytes(script, "0.5 screenshot " + shot.string() + "\n1 quit\n");
        testsupport::ScopedDataFolder data;
        // Mesa keeps a few blocks of its unloaded drivers: not ours to report. The display
        // number starts from our process id so parallel tests do not reach for the same one.
        const std::string command =
            "timeout 120 xvfb-run -a -n " + std::to_string(100 + getpid() % 400) +
            " -s '-screen 0 1280x1024x24' env -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 " +
            std::string(PELLORAN_BINARY) + " --data-dir " + Quoted(data.Path()) + " --asset-dir " +
            Quoted(assets.Path()) + " --script " + Quoted(script) + " 2>&1";
        const Outcome run = RunCommand(command);
        if (run.out.find("cannot open a window") != std::string::npos) {
            GTEST_SKIP() << "no OpenGL on the virtual display: " << run.out;
        }
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(run.out.find("terminate"), std::string::npos) << run.out;
        std::vector<std::string> told;
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) {
            if (line.find("audio/sounds.json") != std::string::npos) {
                told.push_back(line);
            }
        }
        ASSERT_EQ(told.size(), 1U) << "one line says what is wrong:\n" << run.out;
        EXPECT_NE(told.front().find(c.says), std::string::npos) << told.front();
        EXPECT_TRUE(std::filesystem::exists(shot)) << "the game drew on:\n" << run.out;
    }
}

}  // namespace
