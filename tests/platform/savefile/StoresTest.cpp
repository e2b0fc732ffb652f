/*
 * Writes through Prefs and SaveFile, ends a run or closes the stores, and then looks at what lies
 * on disk: the two databases, their "-wal" logs and their ".bak" copies. Most checks open a file
 * by itself instead of asking the store, so a value still sitting in a log does not count as
 * saved. Time comes from a manual clock, which makes the wait between backups exact. Where a test
 * must see what a new start would find, it calls ResetForTests on both stores before reading
 * again.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/store/Prefs.h"
#include "platform/engine/store/SqliteDatabase.h"
#include "platform/engine/time/ManualClock.h"
#include "platform/savefile/DumpStores.h"
#include "platform/savefile/SaveFile.h"
#include "platform/savefile/Stores.h"
#include "tests/support/ScopedDataFolder.h"

namespace savefile {
namespace {

namespace fs = std::filesystem;
using engine::Prefs;

// The writes use keys k0 to k199, each with its own number as value, so the last one to look up is
// k199 with 199.
constexpr int kEntries = 200;

class StoresTest : public ::testing::Test {
  protected:
    // Stores is given the address of a member of this fixture, so TearDown must take it back
    // before the clock is destroyed.
    void SetUp() override { Stores::SetClockForTests(&clock); }
    void TearDown() override { Stores::SetClockForTests(nullptr); }

    fs::path PrefsFile() const { return data.Path() / "prefs.db"; }
    fs::path SaveFileOnDisk() const { return data.Path() / "save" / "save.db"; }

    static void WriteBoth(const std::string& key, int value) {
        Prefs::SetInt(key, value);
        SaveFile::Save(key, value);
    }

    testsupport::ScopedDataFolder data;
    engine::ManualClock clock;
};

// What a file holds by itself, as a copy of it alone would: its log is not read.
std::optional<std::int64_t> ValueInFileAlone(const fs::path& file, const std::string& table,
                                             const std::string& key) {
    auto db = engine::SqliteDatabase::OpenSnapshot(file);
    if (!db) {
        return std::nullopt;
    }
    // Table and key go into the SQL text as they are, so a key must not hold a single quote.
    const std::string where = " FROM " + table + " WHERE key = '" + key + "'";
    // count(*) gives a row even when the key is missing, which tells an absent key from a stored
    // value.
    auto rows = db.Value()->QueryInt("SELECT count(*)" + where);
    auto value = db.Value()->QueryInt("SELECT value" + where);
    if (!rows || !value || rows.Value() == 0) {
        return std::nullopt;
    }
    return value.Value();
}

// A missing file counts as empty, so a check for 0 holds whether the log was emptied or removed.
std::uintmax_t SizeOrZero(const fs::path& file) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    return error ? 0 : size;
}

TEST_F(StoresTest, ARunsEndFoldsBothLogsIntoTheirFiles) {
    for (int i = 0; i < kEntries; ++i) {
        WriteBoth("k" + std::to_string(i), i);
    }
    // Without this, empty logs at the end could just mean that nothing had been logged.
    ASSERT_GT(SizeOrZero(SaveFileOnDisk().string() + "-wal"), 0u);
    Stores::RunEnded();
    EXPECT_EQ(SizeOrZero(PrefsFile().string() + "-wal"), 0u);
    EXPECT_EQ(SizeOrZero(SaveFileOnDisk().string() + "-wal"), 0u);
    const std::string last = "k" + std::to_string(kEntries - 1);
    EXPECT_EQ(ValueInFileAlone(PrefsFile(), "prefs", last), kEntries - 1);
    EXPECT_EQ(ValueInFileAlone(SaveFileOnDisk(), "entries", last), kEntries - 1);
}

TEST_F(StoresTest, BackupsAfterARunsEndAreAtMostOneAMinuteApart) {
    // Times count from the start of the test. The backup at 0 blocks those at half the interval
    // and half a second short of it; the one at exactly the interval is made and starts a new
    // wait, so a second later is too soon again.
    const struct {
        double at;
        const char* key;
        bool backedUp;
    } runs[] = {
        {0.0, "first", true},
        {Stores::kBackupIntervalSeconds / 2, "soon after", false},
        {Stores::kBackupIntervalSeconds - 0.5, "just short", false},
        {Stores::kBackupIntervalSeconds, "a minute on", true},
        {Stores::kBackupIntervalSeconds + 1.0, "right after", false},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.key);
        clock.Advance(run.at - clock.Now());
        WriteBoth(run.key, 1);
        Stores::RunEnded();
        // Each run writes a key of its own, so finding that key in the copy proves the copy was
        // made after this run.
        EXPECT_EQ(ValueInFileAlone(PrefsFile().string() + ".bak", "prefs", run.key).has_value(),
                  run.backedUp);
        EXPECT_EQ(
            ValueInFileAlone(SaveFileOnDisk().string() + ".bak", "entries", run.key).has_value(),
            run.backedUp);
    }
}

TEST_F(StoresTest, ExitBacksUpWhatChangedAndLeavesNoLog) {
    WriteBoth("before", 1);
    Stores::RunEnded();
    // The clock has not moved since the backup at the run's end, so the copy expected below shows
    // that closing does not wait out the interval.
    SaveFile::Save("after", 2);
    const fs::file_time_type prefsBackupTime = fs::last_write_time(PrefsFile().string() + ".bak");
    Stores::Close();
    EXPECT_FALSE(fs::exists(PrefsFile().string() + "-wal"));
    EXPECT_FALSE(fs::exists(SaveFileOnDisk().string() + "-wal"));
    EXPECT_EQ(ValueInFileAlone(SaveFileOnDisk().string() + ".bak", "entries", "after"), 2);
    EXPECT_EQ(fs::last_write_time(PrefsFile().string() + ".bak"), prefsBackupTime)
        << "the preferences did not change since their backup";
    EXPECT_EQ(SaveFile::Load("after", std::int32_t{0}), 2) << "a call after closing opens again";
}

// As --dump-saves does, beside a game that may be running.
TEST_F(StoresTest, ReadingTheStoresAndClosingThemWritesNothing) {
    WriteBoth("kept", 1);
    Stores::Close();
    // Closing first leaves the folder settled; names and backup time noted here must be the same
    // after the dump.
    const std::vector<std::string> names = data.Names();
    const std::vector<std::string> saveNames = data.Names("save");
    const fs::file_time_type backupTime = fs::last_write_time(SaveFileOnDisk().string() + ".bak");
    Prefs::ResetForTests();
    SaveFile::ResetForTests();
    engine::LogCapture quiet;
    EXPECT_EQ(DumpStores()["save"]["kept"]["value"], 1);
    Stores::Close();
    EXPECT_EQ(data.Names(), names);
    EXPECT_EQ(data.Names("save"), saveNames);
    EXPECT_EQ(fs::last_write_time(SaveFileOnDisk().string() + ".bak"), backupTime);
}

TEST_F(StoresTest, DeletingEverySaveDeletesTheBackupsToo) {
    WriteBoth("kept", 1);
    Stores::RunEnded();
    ASSERT_TRUE(fs::exists(PrefsFile().string() + ".bak"));
    ASSERT_TRUE(fs::exists(SaveFileOnDisk().string() + ".bak"));
    ASSERT_TRUE(SaveFile::DeleteAll());
    Prefs::DeleteAll();
    EXPECT_FALSE(fs::exists(PrefsFile().string() + ".bak"));
    EXPECT_FALSE(fs::exists(SaveFileOnDisk().string() + ".bak"));
    // Both stores start over here, so a key restored from a leftover copy would show up below.
    Prefs::ResetForTests();
    SaveFile::ResetForTests();
    EXPECT_FALSE(Prefs::HasKey("kept")) << "nothing comes back from a backup";
    EXPECT_FALSE(SaveFile::Exists("kept"));
}

}  // namespace
}  // namespace savefile
