/*
 * Puts bad files where the preferences and the save file keep their databases, and checks that
 * each store recovers. A damaged file is moved aside with its companions under a new name, one
 * error is logged, and a fresh store takes its place. A table of stores crossed with a table of
 * damages drives the main test; both stores are reached through plain functions, so the test body
 * is the same for each. Separate tests cover what the tables do not: repeated moves, a folder that
 * cannot be used, and damage that appears after opening.
 */
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/store/DataPath.h"
#include "platform/engine/store/Prefs.h"
#include "platform/engine/store/SqliteStoreFile.h"
#include "platform/savefile/SaveFile.h"
#include "tests/support/ScopedDataFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::ScopedDataFolder;
using testsupport::WriteBytes;

// Enough entries to spread the table over many pages, so that cutting the file or
// spoiling one page hits the tree rather than only the header.
constexpr int kFillEntries = 2000;
// Damage is placed by this size, which is SQLite's default page size.
constexpr std::size_t kPageSize = 4096;

// Both stores, seen the same way: where the file is and how to write and read it.
struct StoreKind {
    const char* name;
    // A function, because each test has its own temporary folder and the path is unknown until
    // then.
    std::function<fs::path(const ScopedDataFolder&)> file;
    // The database table that holds the entries; one of the damages drops it and builds another
    // under the same name.
    const char* table;
    std::function<void(const std::string&, const std::string&)> write;
    // Answers nullopt for a missing key, so that a lost entry differs from an empty one.
    std::function<std::optional<std::string>(const std::string&)> read;
    // Lets go of the open store, so that the next read or write opens the file again.
    std::function<void()> close;
};

const StoreKind kStores[] = {
    {"prefs", [](const ScopedDataFolder& d) { return d.Path() / "prefs.db"; }, "prefs",
     [](const std::string& key, const std::string& value) { Prefs::SetString(key, value); },
     [](const std::string& key) -> std::optional<std::string> {
         // GetString answers empty text for a missing key, so presence has to be asked separately.
         if (!Prefs::HasKey(key)) {
             return std::nullopt;
         }
         return Prefs::GetString(key);
     },
     [] { Prefs::ResetForTests(); }},
    {"save", [](const ScopedDataFolder& d) { return d.Path() / "save" / "save.db"; }, "entries",
     [](const std::string& key, const std::string& value) { savefile::SaveFile::Save(key, value); },
     [](const std::string& key) { return savefile::SaveFile::Load<std::string>(key); },
     [] { savefile::SaveFile::ResetForTests(); }},
};

// Writes 2000 values of 100 characters, about 200000 bytes or at least 48 pages, well over the 8
// pages the damages ask for. Closing matters because the callers then read and rewrite the
// database file itself, and recent entries could otherwise still sit in the log.
void FillAndClose(const StoreKind& store) {
    for (int i = 0; i < kFillEntries; ++i) {
        store.write("key" + std::to_string(i), std::string(100, 'x'));
    }
    store.close();
}

// Works on the file through a connection of its own, outside the store. A failed ASSERT leaves
// just this helper, and the calling test goes on with the failure recorded.
void RunSql(const fs::path& file, const std::string& sql) {
    SqliteResult<std::unique_ptr<SqliteDatabase>> db = SqliteDatabase::Open(file);
    ASSERT_TRUE(db.Ok());
    ASSERT_TRUE(db.Value()->Execute(sql).Ok()) << sql;
}

struct Damage {
    const char* name;
    // Leaves a bad file (and maybe companions) where the store keeps its own.
    std::function<void(const StoreKind&, const fs::path&)> make;
    // False for a file the store should simply take over, with nothing moved aside and no error.
    bool isDamage;
};

const Damage kDamages[] = {
    {"garbage bytes",
     [](const StoreKind&, const fs::path& file) {
         // The save file lives in a subfolder, which must exist before a file can be planted
         // there.
         fs::create_directories(file.parent_path());
         std::string text;
         while (text.size() < kPageSize) {
             text += "these are the words of a file that is not a database. ";
         }
         WriteBytes(file, text);
     },
     true},
    {"garbage with a stale log",
     [](const StoreKind&, const fs::path& file) {
         fs::create_directories(file.parent_path());
         WriteBytes(file, std::string(kPageSize, '\x5a'));
         // This log does not belong to the file. It has to move aside together with it, or the
         // fresh database would find it under its own log name.
         WriteBytes(fs::path(file.string() + "-wal"), "a log from another life");
     },
     true},
    {"truncated database",
     [](const StoreKind& store, const fs::path& file) {
         FillAndClose(store);
         const std::string bytes = ReadBytes(file);
         ASSERT_GT(bytes.size(), 8 * kPageSize);
         // The first half keeps a valid header and the early pages, while the table still refers
         // to pages beyond the cut.
         WriteBytes(file, bytes.substr(0, bytes.size() / 2));
     },
     true},
    {"corrupt page",
     [](const StoreKind& store, const fs::path& file) {
         FillAndClose(store);
         std::string bytes = ReadBytes(file);
         ASSERT_GT(bytes.size(), 8 * kPageSize);
         // Overwrites 1024 bytes from offset 12288, the start of the fourth page, where SQLite
         // keeps the header of a tree page. The file header on the first page stays intact, so the
         // damage cannot be seen from there.
         bytes.replace(3 * kPageSize, kPageSize / 4, kPageSize / 4, '\x5a');
         WriteBytes(file, bytes);
     },
     true},
    {"foreign schema",
     [](const StoreKind&, const fs::path& file) {
         fs::create_directories(file.parent_path());
         // A healthy database that some other program might have made: it opens without an error,
         // so the store has to look at the schema to tell.
         RunSql(file,
                "CREATE TABLE highscores(name TEXT, score INTEGER);"
                "INSERT INTO highscores VALUES('someone', 99)");
     },
     true},
    {"newer layout",
     [](const StoreKind& store, const fs::path& file) {
         store.write("k", "v");
         store.close();
         // Only the layout number changes. The table and its row are still readable, so the number
         // alone must be enough to set the file aside.
         RunSql(file, "PRAGMA user_version = 2");
     },
     true},
    {"own marks, other columns",
     [](const StoreKind& store, const fs::path& file) {
         store.write("k", "v");
         store.close();
         // The store made this file, so whatever it marks its files with is still there; the table
         // has the right name but not the right columns.
         RunSql(file, std::string("DROP TABLE ") + store.table + "; CREATE TABLE " + store.table +
                          "(key TEXT PRIMARY KEY, blob BLOB)");
     },
     true},
    {"empty file",
     [](const StoreKind&, const fs::path& file) {
         fs::create_directories(file.parent_path());
         // SQLite treats a file of zero bytes as a new database, so there is nothing worth
         // keeping.
         WriteBytes(file, "");
     },
     false},
};

// The parameter is a pair of indexes, first into kStores and then into kDamages. Two stores and
// eight damages give sixteen tests.
class DamagedStore : public ::testing::TestWithParam<std::tuple<int, int>> {
  protected:
    const StoreKind& Store() const { return kStores[std::get<0>(GetParam())]; }
    const Damage& Kind() const { return kDamages[std::get<1>(GetParam())]; }
};

// Finds what was moved aside for a file: for "prefs.db" that is each name starting with
// "prefs.damaged-". Directory order is unspecified, so the list is sorted, and a database comes
// before its companions because their names are its own name plus a suffix.
std::vector<fs::path> AsideFiles(const fs::path& file) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(file.stem().string() + ".damaged-")) {
            found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

TEST_P(DamagedStore, IsMovedAsideLoggedAndReplacedByAWorkingStore) {
    ScopedDataFolder data;
    const StoreKind& store = Store();
    const fs::path file = store.file(data);
    Kind().make(store, file);
    // The bytes are taken before the store touches the file, since opening it could already change
    // it.
    const std::string damagedBytes = ReadBytes(file);
    const fs::path wal(file.string() + "-wal");
    const std::optional<std::string> walBytes =
        fs::exists(wal) ? std::optional(ReadBytes(wal)) : std::nullopt;

    // Capturing starts after the damage is made, so lines logged while preparing the file do not
    // count.
    LogCapture capture;
    // The first read makes the store open the file and discover the damage. Two of the damages did
    // store "k", and even then the answer is nullopt because the fresh store starts empty.
    EXPECT_EQ(store.read("k"), std::nullopt);
    store.write("fresh", "works");
    EXPECT_EQ(store.read("fresh"), "works");

    const std::vector<fs::path> aside = AsideFiles(file);
    if (!Kind().isDamage) {
        EXPECT_TRUE(aside.empty());
        EXPECT_EQ(capture.Count("damaged", LogLevel::Error), 0u);
    } else {
        // The file and its companions (opening a WAL database makes them).
        ASSERT_GE(aside.size(), 1u);
        // At most the database, its log and its shared-memory file.
        ASSERT_LE(aside.size(), 3u);
        EXPECT_EQ(aside[0].extension(), ".db");
        EXPECT_EQ(ReadBytes(aside[0]), damagedBytes) << "the damaged file must be kept as found";
        for (const fs::path& companion : aside) {
            EXPECT_TRUE(companion.string().starts_with(aside[0].string())) << companion;
        }
        // Compared just for the case that planted a log; a log that SQLite made by itself has no
        // expected content.
        if (walBytes) {
            EXPECT_EQ(ReadBytes(aside[0].string() + "-wal"), *walBytes);
        }
        const std::vector<LogLine> lines = capture.Lines();
        // This also guards the search below, which can then rely on finding a line.
        ASSERT_EQ(capture.Count("is damaged", LogLevel::Error), 1u);
        const auto line = std::find_if(lines.begin(), lines.end(), [](const LogLine& l) {
            return l.text.find("is damaged") != std::string::npos;
        });
        EXPECT_NE(line->text.find(file.string()), std::string::npos) << line->text;
        EXPECT_NE(line->text.find(aside[0].string()), std::string::npos) << line->text;
    }

    // Opening the replacement must find a sound file: the new entry is there, no error is logged
    // and nothing more is moved aside.
    store.close();
    capture.Clear();
    EXPECT_EQ(store.read("fresh"), "works") << "the fresh store persists";
    EXPECT_EQ(capture.Count("damaged", LogLevel::Error), 0u);
    EXPECT_EQ(AsideFiles(file).size(), aside.size());
}

INSTANTIATE_TEST_SUITE_P(
    BothStores, DamagedStore,
    ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kStores))),
                       ::testing::Range(0, static_cast<int>(std::size(kDamages)))),
    [](const ::testing::TestParamInfo<DamagedStore::ParamType>& param) {
        std::string name = std::string(kStores[std::get<0>(param.param)].name) + "_" +
                           kDamages[std::get<1>(param.param)].name;
        // Test names may hold only letters, digits and underscores, so "prefs" with "corrupt page"
        // becomes "prefs_corrupt_page". The cast is needed because isalnum is undefined for
        // negative char values.
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return name;
    });

TEST(SqliteStoreFile, MovingAsideTwiceKeepsBothCopies) {
    ScopedDataFolder data;
    const fs::path file = data.Path() / "x.db";
    WriteBytes(file, "first");
    const std::optional<fs::path> first = SqliteStoreFile::MoveAside(file);
    // The same path is used again at once, so the second name must differ from the first even when
    // both moves happen in the same instant.
    WriteBytes(file, "second");
    const std::optional<fs::path> second = SqliteStoreFile::MoveAside(file);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(ReadBytes(*first), "first");
    EXPECT_EQ(ReadBytes(*second), "second");
    EXPECT_FALSE(fs::exists(file));
}

TEST(SqliteStoreFile, AStoreThatCannotBeMadeLivesInMemoryAndSaysSoOnce) {
    ScopedDataFolder data;
    // A file where the data folder should be: nothing can be made under it, and that
    // is not damage.
    WriteBytes(data.Path() / "not-a-folder", "a file");
    DataPath::Set(data.Path() / "not-a-folder");
    LogCapture capture;
    // The first write is where the store fails to open and falls back to memory. The second uses
    // that same memory store, so the error count stays at one.
    Prefs::SetInt("kept", 3);
    Prefs::SetInt("kept", 4);
    EXPECT_EQ(Prefs::GetInt("kept"), 4);
    EXPECT_EQ(capture.Count("nothing will be saved this session", LogLevel::Error), 1u);
    EXPECT_EQ(capture.Count("damaged", LogLevel::Error), 0u);
    EXPECT_EQ(ReadBytes(data.Path() / "not-a-folder"), "a file");
    DataPath::Set(data.Path());
}

TEST(SqliteStoreFile, AFolderWhereTheFileShouldBeIsMovedAsideWhole) {
    ScopedDataFolder data;
    // The folder is not empty, so it can be neither opened as a database nor removed as an empty
    // folder; it has to be renamed with its content.
    fs::create_directories(data.Path() / "prefs.db" / "inside");
    LogCapture capture;
    Prefs::SetInt("kept", 3);
    // Drops the store held in memory, so the value read next must come from the new file.
    Prefs::ResetForTests();
    EXPECT_EQ(Prefs::GetInt("kept"), 3) << "the store works on disk";
    EXPECT_EQ(capture.Count("is damaged (it is not a file)", LogLevel::Error), 1u);
    const std::vector<fs::path> aside = AsideFiles(data.Path() / "prefs.db");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(fs::is_directory(aside[0] / "inside"));
}

// Damage that shows only after the file was opened: a second connection points the
// store's table at a page that does not exist.
void BreakTableWhileOpen(const fs::path& file, const std::string& table) {
    SqliteResult<std::unique_ptr<SqliteDatabase>> db = SqliteDatabase::Open(file);
    ASSERT_TRUE(db.Ok());
    // The version is read so that it can be raised by one below. The store's connection compares
    // this number to decide whether its remembered schema is still good, and without the change it
    // could go on using the old root page.
    SqliteResult<std::int64_t> version = db.Value()->QueryInt("PRAGMA schema_version");
    ASSERT_TRUE(version.Ok());
    ASSERT_TRUE(db.Value()
                    ->Execute("PRAGMA writable_schema = ON; UPDATE sqlite_schema SET rootpage = "
                              "99999 WHERE name = '" +
                              table +
                              "'; PRAGMA schema_version = " + std::to_string(version.Value() + 1))
                    .Ok());
}

TEST(SqliteStoreFile, DamageFoundLaterReplacesTheFileAndThePreferencesAreWrittenAgain) {
    ScopedDataFolder data;
    const fs::path file = data.Path() / "prefs.db";
    Prefs::SetInt("a", 1);
    Prefs::SetString("b", "two");
    BreakTableWhileOpen(file, "prefs");
    LogCapture capture;
    // This write runs into the missing page. The store must replace the file and put "a", "b" and
    // "c" into the new one.
    Prefs::SetInt("c", 3);
    EXPECT_EQ(capture.Count("is damaged", LogLevel::Error), 1u);
    EXPECT_GE(AsideFiles(file).size(), 1u);
    // Without this the values could be answered from memory and would prove nothing about the
    // file.
    Prefs::ResetForTests();
    EXPECT_EQ(Prefs::GetInt("a"), 1) << "what was in memory went into the fresh file";
    EXPECT_EQ(Prefs::GetString("b"), "two");
    EXPECT_EQ(Prefs::GetInt("c"), 3);
}

TEST(SqliteStoreFile, DamageFoundLaterInTheSaveFileStartsAFreshOne) {
    ScopedDataFolder data;
    const fs::path file = data.Path() / "save" / "save.db";
    ASSERT_TRUE(savefile::SaveFile::Save("a", 1));
    BreakTableWhileOpen(file, "entries");
    LogCapture capture;
    // The damage surfaces in a read here. The old entry is not recovered, so the caller gets
    // nullopt, as for a key that was never saved.
    EXPECT_EQ(savefile::SaveFile::Load<std::int32_t>("a"), std::nullopt);
    EXPECT_EQ(capture.Count("is damaged", LogLevel::Error), 1u);
    ASSERT_TRUE(savefile::SaveFile::Save("b", 2));
    // Forces the next load to go to the fresh file.
    savefile::SaveFile::ResetForTests();
    EXPECT_EQ(savefile::SaveFile::Load<std::int32_t>("b"), 2);
    EXPECT_GE(AsideFiles(file).size(), 1u);
}

}  // namespace
}  // namespace engine
