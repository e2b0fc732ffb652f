// The program as a player or a support script starts it: a child process per case.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/io.hpp>

#include "platform/engine/render/RgbaImage.h"
#include "platform/engine/render/Screenshot.h"
#include "platform/engine/store/Prefs.h"
#include "platform/savefile/SaveFile.h"
#include "tests/support/ScopedDataFolder.h"

namespace {

struct Outcome {
    int status = -1;
    std::string out;
};

// Runs a shell command line and collects what it prints.
Outcome RunCommand(const std::string& command) {
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return outcome;
    }
    std::array<char, 4096> buffer{};
    std::size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        outcome.out.append(buffer.data(), read);
    }
    const int raw = pclose(pipe);
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return outcome;
}

// Runs the game with `arguments` (shell words), standard error kept apart from the output.
Outcome RunGame(const std::string& arguments) {
    return RunCommand(std::string(PELLORAN_BINARY) + " " + arguments + " 2>/dev/null");
}

std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

TEST(Program, HeadlessFramesEndWithAOneLineSummary) {
    testsupport::ScopedDataFolder folder;
    const Outcome run = RunGame("--data-dir " + Quoted(folder.Path()) + " --headless --frames 120");
    ASSERT_EQ(run.status, 0);
    ASSERT_FALSE(run.out.empty());
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << run.out;
    const nlohmann::json summary = nlohmann::json::parse(run.out);
    EXPECT_EQ(summary.at("frames"), 120);
    EXPECT_NEAR(summary.at("simSeconds").get<double>(), 2.0, 1e-6);
    EXPECT_EQ(summary.at("runs"), 0) << "two seconds are too short for a run to end";
    for (const char* key : {"scores", "jumps", "perfectJumps", "wallSeconds", "speedup", "seed"}) {
        EXPECT_TRUE(summary.contains(key)) << key;
    }
}

TEST(Program, DumpSavesPrintsBothStoresSortedWithTypes) {
    testsupport::ScopedDataFolder folder;
    engine::Prefs::SetInt("PPHighScore", 42);
    engine::Prefs::SetString("AB Test Loading", "B");
    engine::Prefs::Save();
    savefile::SaveFile::Save("SavedCurrency", 5);
    savefile::SaveFile::Save("CharacterUnlocked3", true);
    savefile::SaveFile::Save("TopScoreValues", std::vector<int>{3, 1, 2});

    const Outcome run = RunGame("--data-dir " + Quoted(folder.Path()) + " --dump-saves");
    ASSERT_EQ(run.status, 0);
    const nlohmann::json dump = nlohmann::json::parse(run.out);
    EXPECT_EQ(dump.at("prefs").at("PPHighScore"), (nlohmann::json{{"type", "int"}, {"value", 42}}));
    EXPECT_EQ(dump.at("prefs").at("AB Test Loading").at("type"), "text");
    EXPECT_EQ(dump.at("save").at("SavedCurrency"), (nlohmann::json{{"type", "int"}, {"value", 5}}));
    EXPECT_EQ(dump.at("save").at("CharacterUnlocked3").at("value"), true);
    EXPECT_EQ(dump.at("save").at("TopScoreValues").at("type"), "array");
    EXPECT_EQ(dump.at("save").at("TopScoreValues").at("value"), (nlohmann::json{3, 1, 2}));
    EXPECT_LT(run.out.find("CharacterUnlocked3"), run.out.find("SavedCurrency"))
        << "keys are printed sorted";
}

TEST(Program, DumpOfAnEmptyFolderCreatesNothing) {
    testsupport::ScopedDataFolder folder;
    const std::filesystem::path missing = folder.Path() / "never-played";
    const Outcome run = RunGame("--data-dir " + Quoted(missing) + " --dump-saves");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(nlohmann::json::parse(run.out), (nlohmann::json{{"prefs", nlohmann::json::object()},
                                                              {"save", nlohmann::json::object()}}));
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(Program, BadFlagsExitWithStatusTwo) {
    const std::array<std::string, 3> cases = {"--frames 5", "--headless --frames 0", "--bogus"};
    for (const std::string& arguments : cases) {
        SCOPED_TRACE(arguments);
        const Outcome run = RunGame(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.out.empty()) << "errors go to standard error";
    }
}

TEST(Program, WithoutADisplayTheWindowRefusesPlainlyInsteadOfPlayingUnseen) {
    testsupport::ScopedDataFolder folder;
    // SDL's driver that draws nowhere is what a machine without a display falls back to.
    const std::string command = "SDL_VIDEODRIVER=offscreen " + std::string(PELLORAN_BINARY) +
                                " --data-dir " + Quoted(folder.Path()) + " 2>&1";
    const Outcome run = RunCommand(command);
    const std::string& said = run.out;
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
        return std::abs(pixel.r - expected.r) <= tolerance &&
               std::abs(pixel.g - expected.g) <= tolerance &&
               std::abs(pixel.b - expected.b) <= tolerance;
    };
    EXPECT_TRUE(near(image->At(2, 2), {92, 107, 199}, 10)) << glm::ivec4(image->At(2, 2));
    EXPECT_TRUE(near(image->At(2, 477), {252, 204, 148}, 10)) << glm::ivec4(image->At(2, 477));
    // Bars in the theme's warm red somewhere across the middle of the picture.
    int barPixels = 0;
    for (int y = 160; y < 400; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const glm::ivec4 p(image->At(x, y));
            barPixels += p.r > 150 && p.r - p.b > 70 && p.r - p.g > 50 ? 1 : 0;
        }
    }
    EXPECT_GT(barPixels, 500);
    // The score's white digits in its box at the top centre.
    int scorePixels = 0;
    for (int y = 36; y < 108; ++y) {
        for (int x = 100; x < 170; ++x) {
            const glm::ivec4 p(image->At(x, y));
            scorePixels += p.r > 235 && p.g > 235 && p.b > 235 ? 1 : 0;
        }
    }
    EXPECT_GT(scorePixels, 40);
}

}  // namespace

namespace {

nlohmann::json RunBot(const testsupport::ScopedDataFolder& folder, const std::string& flags) {
    const Outcome run = RunGame("--data-dir " + Quoted(folder.Path()) + " --headless " + flags);
    EXPECT_EQ(run.status, 0) << flags;
    return nlohmann::json::parse(run.out, nullptr, false);
}

TEST(HeadlessPlay, ASeedGivesTheSameSessionAndTheStoresKeepItsRecord) {
    testsupport::ScopedDataFolder first;
    testsupport::ScopedDataFolder second;
    const std::string flags = "--autoplay=0.7 --runs 20 --seed 5";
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
    ASSERT_EQ(scores.size(), 20u);
    EXPECT_EQ(a.at("runs"), 20);
    EXPECT_GT(a.at("jumps").get<int>(), 0);

    const Outcome dump = RunGame("--data-dir " + Quoted(first.Path()) + " --dump-saves");
    const nlohmann::json saves = nlohmann::json::parse(dump.out);
    const nlohmann::json& prefs = saves.at("prefs");
    EXPECT_EQ(prefs.at("PPAverageCount").at("value"), 20);
    EXPECT_EQ(prefs.at("PPScore").at("value"), scores.back());
    EXPECT_EQ(prefs.at("PPHighScore").at("value"), *std::max_element(scores.begin(), scores.end()));
    EXPECT_EQ(saves.at("save").at("TotalRunsValue").at("value"), 20);
}

TEST(HeadlessPlay, ThePerfectBotSurvivesWhereTheIdleOneDies) {
    testsupport::ScopedDataFolder folder;
    const nlohmann::json perfect = RunBot(folder, "--autoplay --frames 1800 --seed 9");
    EXPECT_EQ(perfect.at("runs"), 0) << "thirty seconds of perfect taps end no run";

    testsupport::ScopedDataFolder idle;
    const nlohmann::json never = RunBot(idle, "--autoplay=0 --frames 1800 --seed 9");
    EXPECT_GE(never.at("runs").get<int>(), 1) << "a bot that never taps is hit by the second bar";
    EXPECT_EQ(never.at("jumps"), 0);
}

}  // namespace
