/*
 * Tests the static SaveFile calls, which find their store through the current data folder instead
 * of an object the caller holds. Pointing the data path elsewhere switches later calls to another
 * save folder, while a stop of writes holds across such a switch. What reached the disk is checked
 * by opening a separate SaveFileStore on the folder, which is not bound by the stop. One test also
 * runs two threads against the shared calls.
 */
#include <algorithm>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/store/DataPath.h"
#include "platform/engine/store/SqliteDatabase.h"
#include "platform/savefile/SaveFile.h"
#include "tests/support/ScopedDataFolder.h"

namespace savefile {
namespace {

namespace fs = std::filesystem;
using engine::LogCapture;

TEST(SaveFile, KeepsItsFileInTheSaveFolderOfTheDataFolder) {
    testsupport::ScopedDataFolder data;
    ASSERT_TRUE(SaveFile::Save("k", 1));
    EXPECT_EQ(SaveFile::Folder(), data.Path() / "save");
    EXPECT_TRUE(fs::exists(data.Path() / "save" / "save.db"));

    // The other folder starts without "k" and gets its own value 2. Switching back finds 1 again,
    // so neither folder's value leaks into the other.
    engine::DataPath::Set(data.Path() / "elsewhere");
    EXPECT_FALSE(SaveFile::Exists("k"));
    ASSERT_TRUE(SaveFile::Save("k", 2));
    engine::DataPath::Set(data.Path());
    EXPECT_EQ(SaveFile::Load<std::int32_t>("k"), 1);
    EXPECT_EQ(SaveFileStore::Open(data.Path() / "elsewhere" / "save")->Load<std::int32_t>("k"), 2);
}

TEST(SaveFile, AfterTheStopWritesAreIgnoredSilentlyButDeletesWork) {
    testsupport::ScopedDataFolder data;
    ASSERT_TRUE(SaveFile::Save("kept", 1));
    ASSERT_TRUE(SaveFile::Save("deleted", 2));
    LogCapture capture;
    SaveFile::StopWrites();
    // The second call must change nothing and log nothing.
    SaveFile::StopWrites();
    EXPECT_TRUE(SaveFile::WritesStopped());
    EXPECT_EQ(capture.Lines().size(), 1u) << "the stop logs one line, once";
    EXPECT_TRUE(capture.Contains("saving stopped"));

    // Cleared so that the line about the stop does not count against the ignored writes.
    capture.Clear();
    EXPECT_FALSE(SaveFile::Save("kept", 100));
    EXPECT_FALSE(SaveFile::Save("new", std::string("x")));
    EXPECT_FALSE(SaveFile::WriteBatch([](Writer& w) { w.Save("batched", true); }));
    // Deletes are still carried out after the stop, so the reopened store holds "kept" alone, with
    // its old value 1 and not 100.
    SaveFile::Delete("deleted");
    EXPECT_TRUE(capture.Lines().empty()) << "ignored writes log nothing";

    std::unique_ptr<SaveFileStore> reopened = SaveFileStore::Open(data.Path() / "save");
    ASSERT_EQ(reopened->Entries().size(), 1u);
    EXPECT_EQ(reopened->Load<std::int32_t>("kept"), 1);
    // Closes this extra store before the folder under it is deleted.
    reopened.reset();

    ASSERT_TRUE(SaveFile::DeleteAll());
    EXPECT_FALSE(fs::exists(data.Path() / "save"));
    EXPECT_FALSE(SaveFile::Save("after delete-all", 1));
    engine::DataPath::Set(data.Path() / "other");
    EXPECT_FALSE(SaveFile::Save("in another folder", 1)) << "the stop outlives the data folder";
    // The refused saves must not have created a folder in either place.
    EXPECT_TRUE(data.Names().empty());
}

// The delayed stat save writes from a worker while the main thread goes on.
TEST(SaveFile, AWorkerThreadWritingAlongsideTheMainThreadLosesNothing) {
    constexpr int kWrites = 200;
    testsupport::ScopedDataFolder data;
    std::thread worker([] {
        for (int i = 0; i < kWrites; ++i) {
            SaveFile::Save("worker" + std::to_string(i), i);
            // Eight equal numbers per write, so a reader that sees two different ones has caught a
            // mix of two writes.
            SaveFile::Save("shared", std::vector<std::int32_t>(8, i));
            // True for 0, 20, 40 and so on up to 180, which makes ten batches among the single
            // writes.
            if (i % 20 == 0) {
                SaveFile::WriteBatch([i](Writer& w) {
                    w.Save("worker batch a", i);
                    w.Save("worker batch b", i);
                });
            }
        }
    });
    for (int i = 0; i < kWrites; ++i) {
        SaveFile::Save("main" + std::to_string(i), std::to_string(i));
        // None until the worker's first write of this key has gone through.
        const std::optional<std::vector<std::int32_t>> shared =
            SaveFile::Load<std::vector<std::int32_t>>("shared");
        if (shared) {
            ASSERT_EQ(shared->size(), 8u);
            ASSERT_EQ(std::count(shared->begin(), shared->end(), shared->front()), 8);
        }
    }
    // The worker has to be done before the shared state is reset; the checks then read from a
    // newly opened store.
    worker.join();
    SaveFile::ResetForTests();

    std::unique_ptr<SaveFileStore> reopened = SaveFileStore::Open(data.Path() / "save");
    // The last batch number: 199 / 20 is 9 in whole numbers, and 9 * 20 is 180.
    EXPECT_EQ(reopened->Load<std::int32_t>("worker batch a"), (kWrites - 1) / 20 * 20);
    EXPECT_EQ(reopened->Load<std::int32_t>("worker batch b"), (kWrites - 1) / 20 * 20);
    EXPECT_EQ(reopened->Load<std::vector<std::int32_t>>("shared"),
              std::vector<std::int32_t>(8, kWrites - 1));
    for (int i = 0; i < kWrites; ++i) {
        // Each thread used its own keys, so a write lost to the other thread shows up as a missing
        // entry here.
        ASSERT_EQ(reopened->Load<std::int32_t>("worker" + std::to_string(i)), i);
        ASSERT_EQ(reopened->Load<std::string>("main" + std::to_string(i)), std::to_string(i));
    }
    reopened.reset();
    auto db = engine::SqliteDatabase::Open(data.Path() / "save" / "save.db");
    ASSERT_TRUE(db.Ok());
    engine::SqliteResult<std::string> check = db.Value()->QueryText("PRAGMA integrity_check");
    ASSERT_TRUE(check.Ok());
    EXPECT_EQ(check.Value(), "ok");
}

}  // namespace
}  // namespace savefile
