/*
 * Drives a preference store through writing, closing and reopening, against a real file in a
 * temporary folder. Most checks write through one store, replace it with a second one on the same
 * file and read back, which separates what memory remembers from what reached the disk. Where the
 * store's own interface cannot produce a state, a raw database connection on the same file plants
 * bad rows or checks the file's integrity. The final test runs a store with no file at all.
 */
#include <cmath>
#include <limits>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/store/PreferenceStore.h"
#include "platform/engine/store/SqliteDatabase.h"
#include "tests/support/ScopedDataFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class PreferenceStoreTest : public ::testing::Test {
  protected:
    fs::path File() const { return data.Path() / "prefs.db"; }
    // In "store = Reopen()" the new store opens before the old one is destroyed, so two
    // connections overlap for a moment. What the new store sees must already have been committed
    // by the setters, without a call to Save.
    std::unique_ptr<PreferenceStore> Reopen() { return PreferenceStore::Open(File()); }

    // Fixture members outlive the locals of a test body, so a store is closed before its folder
    // goes away.
    testsupport::ScopedDataFolder data;
};

enum class Kind { Int, Float, Text };

// The values are the ones the table in the next test expects: 5, 2.5 and "abc". 2.5 has an exact
// binary form, so it can be compared with plain equality.
void Store(PreferenceStore& store, Kind kind, const std::string& key) {
    switch (kind) {
        case Kind::Int:
            store.SetInt(key, 5);
            break;
        case Kind::Float:
            store.SetFloat(key, 2.5f);
            break;
        case Kind::Text:
            store.SetString(key, "abc");
            break;
    }
}

// A key holds one kind; read as another it answers the caller's default.
TEST_F(PreferenceStoreTest, EachKindReadsOnlyAsItselfAndOtherwiseAnswersTheDefault) {
    // One row for each stored kind. The entries -1, -1.0f and "default" are the defaults handed to
    // the getters, so they mark reads of the wrong kind.
    const struct {
        Kind stored;
        int asInt;
        float asFloat;
        const char* asText;
    } cases[] = {
        {Kind::Int, 5, -1.0f, "default"},
        {Kind::Float, -1, 2.5f, "default"},
        {Kind::Text, -1, -1.0f, "abc"},
    };
    std::unique_ptr<PreferenceStore> store = PreferenceStore::Open(File());
    for (const auto& c : cases) {
        // The number of the kind makes the key: Int gives "key0", Float "key1" and Text "key2".
        // The check after the loops relies on "key0" being the int.
        const std::string key = "key" + std::to_string(static_cast<int>(c.stored));
        Store(*store, c.stored, key);
    }
    // The first pass asks the store that did the writing, the second asks one that had to load the
    // file.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "from memory" : "after reopening");
        for (const auto& c : cases) {
            const std::string key = "key" + std::to_string(static_cast<int>(c.stored));
            EXPECT_TRUE(store->HasKey(key));
            EXPECT_EQ(store->GetInt(key, -1), c.asInt) << key;
            EXPECT_EQ(store->GetFloat(key, -1.0f), c.asFloat) << key;
            EXPECT_EQ(store->GetString(key, "default"), c.asText) << key;
        }
        store = Reopen();
    }
    EXPECT_EQ(store->GetString("key0"), "") << "the plain text read of an int is empty text";
}

TEST_F(PreferenceStoreTest, MissingKeysAnswerDefaults) {
    std::unique_ptr<PreferenceStore> store = PreferenceStore::Open(File());
    EXPECT_FALSE(store->HasKey("none"));
    EXPECT_EQ(store->GetInt("none"), 0);
    EXPECT_EQ(store->GetInt("none", 7), 7);
    EXPECT_EQ(store->GetFloat("none"), 0.0f);
    EXPECT_EQ(store->GetFloat("none", 1.5f), 1.5f);
    EXPECT_EQ(store->GetString("none"), "");
    EXPECT_EQ(store->GetString("none", "x"), "x");
}

TEST_F(PreferenceStoreTest, ValuesSurviveReopeningExactly) {
    const std::string unicode = "\xc3\xa9t\xc3\xa9 \xe2\x98\x83";
    // The length is given because a string built from the bare literal would end at the NUL and
    // hold just "a".
    const std::string withNul("a\0b", 3);
    std::unique_ptr<PreferenceStore> store = PreferenceStore::Open(File());
    store->SetInt("min", std::numeric_limits<int>::min());
    store->SetInt("max", std::numeric_limits<int>::max());
    // The smallest positive float turns into zero if a conversion on the way loses range.
    store->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    store->SetFloat("inf", -std::numeric_limits<float>::infinity());
    // SQLite binds a NaN as NULL, so this entry checks that the store still answers NaN after a
    // reopen. NaN never equals itself, hence isnan below.
    store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store->SetFloat("third", 1.0f / 3.0f);
    store->SetString("unicode", unicode);
    store->SetString("nul", withNul);
    store->SetString("empty", "");
    store = Reopen();
    EXPECT_EQ(store->GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(store->GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(store->GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store->GetFloat("inf"), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
    EXPECT_EQ(store->GetFloat("third"), 1.0f / 3.0f);
    EXPECT_EQ(store->GetString("unicode"), unicode);
    EXPECT_EQ(store->GetString("nul"), withNul);
    // An empty string is a stored value, not a missing one: the key exists and the default is not
    // used.
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetString("empty", "default"), "");
}

TEST_F(PreferenceStoreTest, ReplacingChangesKindAndDeletesPersist) {
    std::unique_ptr<PreferenceStore> store = PreferenceStore::Open(File());
    store->SetInt("a", 1);
    // The second write replaces the entry along with its kind, so reading "a" as an int later
    // answers the default -1.
    store->SetString("a", "now text");
    store->SetInt("b", 2);
    store->SetInt("c", 3);
    store->DeleteKey("b");
    // Deleting a key that does not exist is allowed and leaves the others alone.
    store->DeleteKey("never there");
    store = Reopen();
    EXPECT_EQ(store->GetInt("a", -1), -1);
    EXPECT_EQ(store->GetString("a"), "now text");
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetInt("c"), 3);
    store->DeleteAll();
    EXPECT_TRUE(store->Entries().empty());
    store = Reopen();
    EXPECT_TRUE(store->Entries().empty());
    EXPECT_TRUE(fs::exists(File())) << "delete-all empties the store, it does not remove it";
}

TEST_F(PreferenceStoreTest, OnlyAWriteCreatesTheFile) {
    std::unique_ptr<PreferenceStore> store = PreferenceStore::Open(File());
    EXPECT_FALSE(store->HasKey("x"));
    // Deleting and saving with nothing stored must not create a file as a side effect; the first
    // set does.
    store->DeleteKey("x");
    store->DeleteAll();
    store->Save();
    EXPECT_TRUE(store->Entries().empty());
    EXPECT_FALSE(fs::exists(File()));
    store->SetInt("x", 1);
    EXPECT_TRUE(fs::exists(File()));
}

TEST_F(PreferenceStoreTest, SaveFoldsTheLogIntoTheFile) {
    std::unique_ptr<PreferenceStore> store = PreferenceStore::Open(File());
    for (int i = 0; i < 50; ++i) {
        store->SetInt("k" + std::to_string(i), i);
    }
    // SQLite keeps its write-ahead log beside the database under this suffix, and fresh commits
    // land there first.
    const fs::path wal(File().string() + "-wal");
    ASSERT_TRUE(fs::exists(wal));
    EXPECT_GT(fs::file_size(wal), 0u);
    store->Save();
    // A checkpoint that merely copies pages normally leaves the log at its old size, so zero shows
    // that Save also truncates it.
    EXPECT_EQ(fs::file_size(wal), 0u);
    EXPECT_EQ(store->GetInt("k49"), 49);
}

TEST_F(PreferenceStoreTest, RowsThatDoNotReadAreSkippedWithAWarning) {
    // The temporary store dies at the end of this statement, so the file exists with its table and
    // is closed before the raw connection writes to it.
    PreferenceStore::Open(File())->SetInt("good", 1);
    {
        SqliteResult<std::unique_ptr<SqliteDatabase>> db = SqliteDatabase::Open(File());
        ASSERT_TRUE(db.Ok());
        // Each row fails for its own reason: text where an int belongs, 9000000000 above the int
        // maximum of 2147483647, and a kind the store does not know.
        ASSERT_TRUE(db.Value()
                        ->Execute("INSERT INTO prefs VALUES('textual int', 'int', 'seven');"
                                  "INSERT INTO prefs VALUES('huge', 'int', 9000000000);"
                                  "INSERT INTO prefs VALUES('odd', 'colour', 'red');")
                        .Ok());
    }
    // Capturing starts before the reopen because the warnings are logged while the store loads its
    // rows.
    LogCapture capture;
    std::unique_ptr<PreferenceStore> store = Reopen();
    EXPECT_EQ(capture.Count("ignoring entry", LogLevel::Warning), 3u);
    EXPECT_EQ(store->GetInt("good"), 1);
    EXPECT_FALSE(store->HasKey("huge"));
    EXPECT_EQ(store->GetInt("huge", -1), -1);
    // The key is unknown to the store's memory, yet its row must go from the file: three warnings
    // become two on the next open.
    store->DeleteKey("huge");
    capture.Clear();
    store = Reopen();
    EXPECT_EQ(capture.Count("ignoring entry", LogLevel::Warning), 2u)
        << "deleting a key clears its row even when it did not read";
}

TEST_F(PreferenceStoreTest, TwoThreadsWritingAtOnceLoseNothing) {
    constexpr int kWrites = 300;
    std::unique_ptr<PreferenceStore> store = PreferenceStore::Open(File());
    // Both threads run this on the same store. Their prefixes keep most keys apart, while "shared"
    // is fought over.
    const auto writer = [&](const std::string& prefix) {
        for (int i = 0; i < kWrites; ++i) {
            store->SetInt(prefix + std::to_string(i), i);
            store->SetInt("shared", i);
            // Mixes reads in with the writes, on a key this thread has already set: at i = 7 it
            // reads number 3. The answer is dropped because the point is the overlap.
            static_cast<void>(store->GetInt(prefix + std::to_string(i / 2)));
        }
    };
    std::thread worker(writer, "worker");
    writer("main");
    worker.join();
    store = Reopen();
    for (int i = 0; i < kWrites; ++i) {
        ASSERT_EQ(store->GetInt("worker" + std::to_string(i), -1), i);
        ASSERT_EQ(store->GetInt("main" + std::to_string(i), -1), i);
    }
    // Each thread's last write to "shared" is 299, so whichever finishes last leaves 299.
    EXPECT_EQ(store->GetInt("shared"), kWrites - 1);
    SqliteResult<std::unique_ptr<SqliteDatabase>> db = SqliteDatabase::Open(File());
    ASSERT_TRUE(db.Ok());
    // SQLite answers the single word "ok" when it finds no structural fault.
    SqliteResult<std::string> check = db.Value()->QueryText("PRAGMA integrity_check");
    ASSERT_TRUE(check.Ok());
    EXPECT_EQ(check.Value(), "ok");
}

TEST(PreferenceStoreInMemory, WorksAndLeavesNothingBehind) {
    testsupport::ScopedDataFolder data;
    std::unique_ptr<PreferenceStore> store = PreferenceStore::OpenInMemory();
    store->SetFloat("f", 0.5f);
    store->SetString("s", "t");
    store->Save();
    EXPECT_EQ(store->GetFloat("f"), 0.5f);
    ASSERT_EQ(store->Entries().size(), 2u);
    EXPECT_EQ(store->Entries()[0].key, "f");
    // Not even Save may put a file into the data folder.
    EXPECT_TRUE(data.Names().empty());
}

}  // namespace
}  // namespace engine
