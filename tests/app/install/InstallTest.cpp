// The game as `cmake --install` lays it out in a prefix of its own (the ctest fixture
// installs it before these tests and removes it after): where its files are, whether desktop
// tools accept them, and whether the installed program plays on its own data.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "app/IconPainter.h"
#include "platform/engine/render/RgbaImage.h"
#include "platform/engine/render/Screenshot.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ScopedDataFolder.h"

namespace {

namespace fs = std::filesystem;
using Kestrow::Pelloran::App::IconPainter;
using testsupport::RunCommand;

const fs::path kPrefix = PELLORAN_INSTALL_PREFIX;
const std::string kId = PELLORAN_APP_ID;

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The value of `key` in a desktop entry's text; empty when it has none.
std::string EntryValue(const std::string& entry, const std::string& key) {
    std::smatch found;
    const std::regex line("(^|\n)" + key + "=([^\n]*)");
    return std::regex_search(entry, found, line) ? found[2].str() : std::string();
}

// The text of the first <tag> element of an XML document; empty when there is none.
std::string ElementText(const std::string& xml, const std::string& tag) {
    std::smatch found;
    const std::regex element("<" + tag + "(\\s[^>]*)?>([^<]*)</" + tag + ">");
    return std::regex_search(xml, found, element) ? found[2].str() : std::string();
}

// The file names of a folder, every level down, relative to it.
std::set<std::string> FilesUnder(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
        if (entry.is_regular_file()) {
            names.insert(fs::relative(entry.path(), folder).string());
        }
    }
    return names;
}

// The headless session's figures without its timings, which differ from run to run.
nlohmann::json Play(const std::string& command) {
    const testsupport::CommandOutcome run = RunCommand(command);
    EXPECT_EQ(run.status, 0) << command;
    nlohmann::json summary = nlohmann::json::parse(run.out, nullptr, false);
    if (summary.is_discarded()) {
        ADD_FAILURE() << "no summary from " << command << ": " << run.out;
        return {};
    }
    summary.erase("wallSeconds");
    summary.erase("speedup");
    return summary;
}

// Two runs of a clumsy bot: a few thousand frames, and a score only the same data plays again.
// The frame cap ends it should the runs grow long.
constexpr const char* kShortSession =
    " --headless --autoplay=0.5 --runs 2 --frames 30000 --seed 7 2>/dev/null";

class InstalledGame : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::is_regular_file(kPrefix / "bin/pelloran")) {
            GTEST_FAIL() << "nothing is installed in " << kPrefix
                         << ": run these tests through ctest, whose fixture installs the game";
        }
    }

    fs::path Launcher() const { return kPrefix / "share/applications" / (kId + ".desktop"); }
    fs::path Metainfo() const { return kPrefix / "share/metainfo" / (kId + ".metainfo.xml"); }
    fs::path Data() const { return kPrefix / "share/pelloran"; }
};

TEST_F(InstalledGame, EveryFileLandsWhereADesktopLooksForIt) {
    EXPECT_EQ(access((kPrefix / "bin/pelloran").c_str(), X_OK), 0) << "the program runs";
    EXPECT_TRUE(fs::is_regular_file(Launcher())) << Launcher();
    EXPECT_TRUE(fs::is_regular_file(Metainfo())) << Metainfo();
    for (const int size : IconPainter::kSizes) {
        EXPECT_TRUE(fs::is_regular_file(IconPainter::File(kPrefix / "share/icons", size))) << size;
    }

    // Every designer file the game reads, and no note meant for the people who edit them.
    std::set<std::string> designer = FilesUnder(PELLORAN_SOURCE_ASSETS);
    std::erase_if(designer, [](const std::string& name) { return name.ends_with("README.md"); });
    ASSERT_FALSE(designer.empty());
    EXPECT_EQ(FilesUnder(Data() / "assets"), designer);
    EXPECT_EQ(FilesUnder(Data() / "sounds"), FilesUnder(PELLORAN_BUILD_SOUNDS));
}

TEST_F(InstalledGame, TheLauncherEntryPassesTheDesktopValidator) {
    const auto check = RunCommand("desktop-file-validate " + Quoted(Launcher()) + " 2>&1");
    ASSERT_NE(check.status, 127) << "desktop-file-validate is missing: run scripts/setup";
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_EQ(check.out, "") << "warnings or hints";
}

TEST_F(InstalledGame, TheMetainfoPassesAppStreamValidation) {
    const auto check =
        RunCommand("appstreamcli validate --no-net --no-color " + Quoted(Metainfo()) + " 2>&1");
    ASSERT_NE(check.status, 127) << "appstreamcli is missing: run scripts/setup";
    EXPECT_EQ(check.status, 0) << check.out;
    for (const char* fault : {"E:", "W:"}) {
        EXPECT_EQ(check.out.find(fault), std::string::npos) << check.out;
    }
}

TEST_F(InstalledGame, TheEntriesNameTheInstalledFilesAndEachOther) {
    const std::string entry = Read(Launcher());
    const std::string xml = Read(Metainfo());
    EXPECT_TRUE(fs::is_regular_file(kPrefix / "bin" / EntryValue(entry, "Exec")))
        << "Exec=" << EntryValue(entry, "Exec");
    EXPECT_EQ(EntryValue(entry, "Icon"), IconPainter::File(kPrefix, 48).stem().string());
    EXPECT_EQ(EntryValue(entry, "StartupWMClass"), kId) << "the window's class, set at start";
    EXPECT_EQ(ElementText(xml, "id"), kId);
    EXPECT_EQ(ElementText(xml, "launchable"), Launcher().filename().string());
    EXPECT_EQ(ElementText(xml, "binary"), EntryValue(entry, "Exec"));
    EXPECT_EQ(ElementText(xml, "name"), EntryValue(entry, "Name"));
    EXPECT_NE(xml.find("<content_rating type=\"oars-1.1\""), std::string::npos);
}

TEST_F(InstalledGame, IconsShowTheCharacterOnARoundedTileAtEverySize) {
    for (const int size : IconPainter::kSizes) {
        SCOPED_TRACE(size);
        const auto icon =
            engine::render::Screenshot::LoadPng(IconPainter::File(kPrefix / "share/icons", size));
        ASSERT_TRUE(icon);
        ASSERT_EQ(icon->width, size);
        ASSERT_EQ(icon->height, size);
        const int last = size - 1;
        EXPECT_EQ(icon->At(0, 0).a, 0) << "a square corner";
        EXPECT_EQ(icon->At(last, last).a, 0) << "a square corner";
        // The character's warm yellow body in the middle of the tile, the sky's cool top
        // above it: a blank or mis-framed picture has neither.
        int body = 0;
        for (int y = size / 3; y < 2 * size / 3; ++y) {
            for (int x = size / 3; x < 2 * size / 3; ++x) {
                const glm::u8vec4 pixel = icon->At(x, y);
                body += pixel.a == 255 && pixel.r > 180 && pixel.g > 120 && pixel.b < 110 ? 1 : 0;
            }
        }
        EXPECT_GT(body, 0);
        const glm::u8vec4 sky = icon->At(size / 2, size / 10 + 1);
        EXPECT_GT(sky.b, sky.r) << "the sky above the character";
    }
}

TEST_F(InstalledGame, PlaysOnItsOwnDataFromAnyWorkingFolder) {
    testsupport::ScopedDataFolder elsewhere;
    const fs::path data = elsewhere.Path() / "data";
    const nlohmann::json installed =
        Play("cd " + Quoted(elsewhere.Path()) + " && " + Quoted(kPrefix / "bin/pelloran") +
             " --data-dir " + Quoted(data) + kShortSession);
    const nlohmann::json built = Play(std::string(PELLORAN_BINARY) + " --data-dir " +
                                      Quoted(elsewhere.Path() / "built") + kShortSession);
    EXPECT_EQ(installed, built) << "the installed game plays otherwise than the built one";
    EXPECT_GT(installed.value("jumps", 0), 0);
}

// The installed program alone, in a prefix with no data beside it: it must not fall back on
// the build's files, and --asset-dir stands in for its assets.
class LoneProgram : public InstalledGame {
  protected:
    void SetUp() override {
        InstalledGame::SetUp();
        fs::create_directories(Bin());
        std::error_code error;
        // A link costs nothing where the scratch folder shares the prefix's file system.
        fs::create_hard_link(kPrefix / "bin/pelloran", Bin() / "pelloran", error);
        if (error) {
            fs::copy_file(kPrefix / "bin/pelloran", Bin() / "pelloran");
        }
    }
    void TearDown() override { fs::remove_all(Root()); }

    fs::path Root() const { return kPrefix.parent_path() / ("lone-" + std::to_string(getpid())); }
    fs::path Bin() const { return Root() / "bin"; }
    std::string Command(const std::string& arguments) const {
        return "cd / && " + Quoted(Bin() / "pelloran") + " --data-dir " + Quoted(Root() / "data") +
               " " + arguments;
    }
};

TEST_F(LoneProgram, WithoutItsAssetsItSaysWhereItLookedAndExits) {
    // The user's own data folder, where the game would make one without --data-dir.
    const std::string user = "XDG_DATA_HOME=" + Quoted(Root() / "user") + " ";
    const std::vector<std::string> starts = {
        Command("--headless --frames 5"),
        Command("--screenshot " + Quoted(Root() / "shot.png") + " --frames 5"),
        "cd / && " + user + Quoted(Bin() / "pelloran") + " --headless --frames 5",
    };
    for (const std::string& start : starts) {
        SCOPED_TRACE(start);
        const auto run = RunCommand(start + " 2>&1");
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_NE(run.out.find("cannot find the game's assets"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(Quoted(Root() / "share/pelloran/assets")), std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find("--asset-dir"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("Sanitizer"), std::string::npos) << run.out;
        EXPECT_FALSE(fs::exists(Root() / "data")) << "nothing is written before it can play";
        EXPECT_FALSE(fs::exists(Root() / "user")) << "nothing is written before it can play";
    }
}

TEST_F(LoneProgram, AnAssetFolderGivenOnTheCommandLineWins) {
    const nlohmann::json summary =
        Play(Command("--asset-dir " + Quoted(kPrefix / "share/pelloran/assets") + kShortSession));
    EXPECT_GT(summary.value("jumps", 0), 0) << summary;
}

}  // namespace
