/*
 * Exercises the static preference calls, which work on a store in whatever data folder is
 * currently set. The tests switch folders, stop writing, and then open the same files through a
 * separate store to see what reached the disk. Stopping blocks the setters while reads and deletes
 * go on.
 */
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/store/DataPath.h"
#include "platform/engine/store/Prefs.h"
#include "tests/support/ScopedDataFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(Prefs, FollowsTheDataFolder) {
    testsupport::ScopedDataFolder data;
    const fs::path other = data.Path() / "other";
    Prefs::SetInt("where", 1);
    // Moving the data folder switches stores: the value 1 stays behind in the first folder, and
    // the same key starts out absent here.
    DataPath::Set(other);
    EXPECT_FALSE(Prefs::HasKey("where"));
    Prefs::SetInt("where", 2);
    DataPath::Set(data.Path());
    EXPECT_EQ(Prefs::GetInt("where"), 1);
    EXPECT_TRUE(fs::exists(data.Path() / "prefs.db"));
    EXPECT_TRUE(fs::exists(other / "prefs.db"));
    EXPECT_EQ(PreferenceStore::Open(other / "prefs.db")->GetInt("where"), 2);
}

TEST(Prefs, AfterTheStopWritesAreIgnoredSilentlyButDeletesWork) {
    testsupport::ScopedDataFolder data;
    Prefs::SetInt("kept", 1);
    Prefs::SetInt("deleted", 2);
    LogCapture capture;
    Prefs::StopWrites();
    // The second stop must change nothing and log nothing.
    Prefs::StopWrites();
    EXPECT_TRUE(Prefs::WritesStopped());
    EXPECT_EQ(capture.Lines().size(), 1u) << "the stop logs one line, once";
    EXPECT_TRUE(capture.Contains("saving stopped"));

    capture.Clear();
    Prefs::SetInt("kept", 100);
    Prefs::SetFloat("new float", 1.0f);
    Prefs::SetString("new text", "x");
    Prefs::DeleteKey("deleted");
    Prefs::Save();
    EXPECT_TRUE(capture.Lines().empty()) << "ignored writes log nothing";
    EXPECT_EQ(Prefs::GetInt("kept"), 1);
    EXPECT_FALSE(Prefs::HasKey("new float"));
    EXPECT_FALSE(Prefs::HasKey("deleted"));

    const std::unique_ptr<PreferenceStore> reopened =
        PreferenceStore::Open(data.Path() / "prefs.db");
    ASSERT_EQ(reopened->Entries().size(), 1u);
    EXPECT_EQ(reopened->GetInt("kept"), 1);

    // Deleting everything also reaches the file after the stop.
    Prefs::DeleteAll();
    EXPECT_TRUE(PreferenceStore::Open(data.Path() / "prefs.db")->Entries().empty());
}

}  // namespace
}  // namespace engine
