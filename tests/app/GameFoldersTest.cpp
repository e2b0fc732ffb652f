/*
 * Checks which asset, sound and icon folders a copy of the game uses, judged by where its program
 * lies. The fixture lays out a small tree of empty folders for each case and passes
 * GameFolders::Locate a program folder and a layout that points into that tree. A successful
 * lookup gives three paths, and a failed one gives an error that must name the folder it missed.
 * The last test leaves the scratch tree aside and asks for the folder of the running test program.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameFolders.h"
#include "tests/support/ScopedDataFolder.h"

namespace {

using Kestrow::Pelloran::App::GameFolders;
namespace fs = std::filesystem;

// A machine with the game built in build/ from src/ and installed in prefix/, each folder
// made only when a case asks for it.
class GameFoldersTest : public ::testing::Test {
  protected:
    fs::path Root() const { return scratch_.Path(); }

    // The first two paths are relative to the program's folder, and the others are the absolute
    // places of the build. For a program in prefix/bin, "../share/pelloran" leads to
    // prefix/share/pelloran, where the assets folder is looked for.
    GameFolders::Layout Layout() const {
        return GameFolders::Layout{"../share/pelloran",
                                   "../share/icons",
                                   Root() / "build/app",
                                   Root() / "src/assets",
                                   Root() / "build/generated/sounds",
                                   Root() / "build/generated/icons"};
    }

    // Missing parents are created as well and folders that exist are left alone, so a case lists
    // only the deepest paths it needs.
    void Make(const std::vector<std::string>& folders) const {
        for (const std::string& folder : folders) {
            fs::create_directories(Root() / folder);
        }
    }

  private:
    testsupport::ScopedDataFolder scratch_;
};

TEST_F(GameFoldersTest, EachCopyOfTheGameReadsItsOwnFolders) {
    struct Case {
        std::string name;
        std::vector<std::string> present;
        std::string program;  // as the system reports it: with a trailing separator
        std::string assets, sounds, icons;
    };
    // In the last row both answers are possible: the program sits in the build's own folder, yet
    // build/app/../share/pelloran holds assets. The installed folders must win. None of the rows
    // creates the sounds or icons folder it expects, so Locate has to name those without requiring
    // them.
    const std::vector<Case> cases = {
        {"installed",
         {"prefix/bin", "prefix/share/pelloran/assets", "src/assets", "build/app"},
         "prefix/bin/",
         "prefix/share/pelloran/assets",
         "prefix/share/pelloran/sounds",
         "prefix/share/icons"},
        {"the build's program",
         {"prefix/bin", "src/assets", "build/app"},
         "build/app/",
         "src/assets",
         "build/generated/sounds",
         "build/generated/icons"},
        {"installed into the build tree itself",
         {"build/app", "build/share/pelloran/assets", "src/assets"},
         "build/app/",
         "build/share/pelloran/assets",
         "build/share/pelloran/sounds",
         "build/share/icons"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one root, so folders left by the row before could satisfy this one and
        // have to go first.
        fs::remove_all(Root() / "prefix");
        fs::remove_all(Root() / "build");
        fs::remove_all(Root() / "src");
        Make(c.present);
        std::string error;
        const auto folders =
            GameFolders::Locate(Root().string() + "/" + c.program, Layout(), error);
        ASSERT_TRUE(folders) << error;
        // Paths compare element by element without asking the disk, so a result that still
        // contained "bin/.." would not be equal.
        EXPECT_EQ(folders->assets, Root() / c.assets);
        EXPECT_EQ(folders->sounds, Root() / c.sounds);
        EXPECT_EQ(folders->icons, Root() / c.icons);
    }
}

TEST_F(GameFoldersTest, AProgramWithoutItsAssetsSaysWhereItLookedAndNeverBorrowsTheSources) {
    struct Case {
        std::string name;
        std::vector<std::string> present;
        std::string program;
        std::string named;  // the folder the message names
    };
    // Three rows keep src/assets in place as bait, and only a program in the build's own folder
    // may use it. The third row is such a program with the sources missing, so its message must
    // name src/assets.
    const std::vector<Case> cases = {
        {"copied out of the build",
         {"elsewhere/bin", "src/assets", "build/app"},
         "elsewhere/bin",
         "elsewhere/share/pelloran/assets"},
        {"installed without its data",
         {"prefix/bin", "prefix/share/icons", "src/assets"},
         "prefix/bin",
         "prefix/share/pelloran/assets"},
        {"the build's program, its sources gone", {"build/app"}, "build/app", "src/assets"},
        {"a program folder that does not exist",
         {"src/assets"},
         "nowhere/bin",
         "nowhere/share/pelloran/assets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This removes the root itself, which Make then creates again as a parent of the folders
        // it is given.
        fs::remove_all(Root());
        Make(c.present);
        std::string error;
        const auto folders = GameFolders::Locate(Root() / c.program, Layout(), error);
        EXPECT_FALSE(folders);
        // The quotes are part of the search, so a longer path that merely begins with the expected
        // folder does not match.
        EXPECT_NE(error.find("'" + (Root() / c.named).string() + "'"), std::string::npos) << error;
        EXPECT_NE(error.find("--asset-dir"), std::string::npos) << error;
    }
}

TEST(GameFolders, TheRunningProgramKnowsItsFolder) {
    const auto folder = GameFolders::ProgramFolder();
    ASSERT_TRUE(folder);
    // Needs an entry called tests_app beside the running program, so renaming that entry breaks
    // this check.
    EXPECT_TRUE(fs::exists(*folder / "tests_app")) << *folder;
}

}  // namespace
