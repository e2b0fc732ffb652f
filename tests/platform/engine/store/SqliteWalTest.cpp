/*
 * Leaves a real SQLite write-ahead log behind by letting a child process write and die, alters the
 * log or its index, and checks whether SqliteWal::FindDamage reports anything. The altering is
 * table-driven: each row pairs an edit with the verdict it must get, and the parameterised test
 * runs one row on a fresh data folder. Order matters there: the database is not opened between the
 * child's death and the check, because opening could recover or rewrite the log. A separate test
 * covers a missing database and a log emptied by a checkpoint.
 */
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/engine/store/SqliteDatabase.h"
#include "platform/engine/store/SqliteWal.h"
#include "tests/support/ScopedDataFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

// Changes, each its own commit, enough to fill several frames of the log.
constexpr int kChanges = 12;
// SQLite starts a log with one 32-byte header, and each frame is a 24-byte header plus one page,
// so three frames take 32 + 3 * 4120 = 12392 bytes.
constexpr std::size_t kHeaderBytes = 32;
constexpr std::size_t kFrameBytes = 24 + 4096;

// A database whose writer was killed after its changes: the log and its index are left
// as SQLite left them.
void WriteAndDie(const fs::path& file) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SqliteResult<std::unique_ptr<SqliteDatabase>> db = SqliteDatabase::Open(file);
        bool ok = db.Ok() && db.Value()->QueryText("PRAGMA journal_mode=WAL").Ok() &&
                  db.Value()->Execute("CREATE TABLE t(k INTEGER PRIMARY KEY, v TEXT)").Ok();
        // Each insert commits by itself, and a 3000-character value leaves no room for a second
        // one on a 4096-byte page.
        for (int i = 0; ok && i < kChanges; ++i) {
            ok = db.Value()
                     ->Execute("INSERT INTO t VALUES(" + std::to_string(i) +
                               ", printf('%.3000c', 'x'))")
                     .Ok();
        }
        // Leaving through _exit skips the destructor of db. An ordinary close of the last
        // connection would fold the log into the database and delete it.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

struct LogCase {
    const char* name;
    std::function<void(const fs::path& wal, const fs::path& index)> make;
    bool damaged;
};

void Edit(const fs::path& file, const std::function<void(std::string&)>& change) {
    std::string bytes = ReadBytes(file);
    change(bytes);
    WriteBytes(file, bytes);
}

void FlipBit(std::string& bytes, std::size_t at) {
    bytes[at] = static_cast<char>(static_cast<unsigned char>(bytes[at]) ^ 1U);
}

// Counts whole frames; the division drops a partial one at the end. The subtraction is unsigned,
// so the log must still hold its header when this is called.
std::size_t Frames(const fs::path& wal) {
    return (fs::file_size(wal) - kHeaderBytes) / kFrameBytes;
}

const LogCase kCases[] = {
    {"whole", [](const fs::path&, const fs::path&) {}, false},
    {"a frame header left by a writer killed mid-frame",
     [](const fs::path& wal, const fs::path&) {
         // A frame header with no page behind it belongs to a commit that never finished, so
         // nothing committed is lost.
         Edit(wal, [](std::string& b) { b += std::string(24, '\x11'); });
     },
     false},
    {"no index, cut at a frame's edge",
     [](const fs::path& wal, const fs::path& index) {
         // Without the index nothing records how many frames there were, so this cut looks like a
         // log that simply ended earlier. The same cut with the index present is expected to count
         // as damage.
         fs::remove(index);
         fs::resize_file(wal, kHeaderBytes + (Frames(wal) - 1) * kFrameBytes);
     },
     false},
    {"cut to nothing", [](const fs::path& wal, const fs::path&) { fs::resize_file(wal, 0); }, true},
    {"removed", [](const fs::path& wal, const fs::path&) { fs::remove(wal); }, true},
    {"cut at a frame's edge",
     [](const fs::path& wal, const fs::path&) {
         fs::resize_file(wal, kHeaderBytes + (Frames(wal) - 1) * kFrameBytes);
     },
     true},
    {"one byte short",
     [](const fs::path& wal, const fs::path&) { fs::resize_file(wal, fs::file_size(wal) - 1); },
     true},
    {"shorter than a header",
     [](const fs::path& wal, const fs::path&) { fs::resize_file(wal, 20); }, true},
    {"a byte flipped in its header",
     [](const fs::path& wal, const fs::path&) {
         Edit(wal, [](std::string& b) { FlipBit(b, 17); });
     },
     true},
    {"a byte flipped in an early frame",
     [](const fs::path& wal, const fs::path&) {
         // Offset 32 + 4120 + 500 = 4652 lies in the second frame's page, with committed frames
         // after it that SQLite's recovery would drop along with the broken one.
         Edit(wal, [](std::string& b) { FlipBit(b, kHeaderBytes + kFrameBytes + 500); });
     },
     true},
    {"no index, a byte flipped in an early frame",
     [](const fs::path& wal, const fs::path& index) {
         fs::remove(index);
         Edit(wal, [](std::string& b) { FlipBit(b, kHeaderBytes + kFrameBytes + 500); });
     },
     true},
    {"garbage",
     [](const fs::path& wal, const fs::path&) {
         // The length stays the same, so only the content can give the damage away.
         WriteBytes(wal, std::string(fs::file_size(wal), '\x5a'));
     },
     true},
};

class SqliteWalCase : public ::testing::TestWithParam<int> {};

TEST_P(SqliteWalCase, FindsDamageSqliteWouldPassOverAndOnlyThat) {
    const LogCase& c = kCases[GetParam()];
    testsupport::ScopedDataFolder data;
    const fs::path file = data.Path() / "t.db";
    WriteAndDie(file);
    const fs::path wal(file.string() + "-wal");
    ASSERT_GE(Frames(wal), static_cast<std::size_t>(kChanges));
    c.make(wal, file.string() + "-shm");
    const std::optional<std::string> damage = SqliteWal::FindDamage(file);
    EXPECT_EQ(damage.has_value(), c.damaged) << damage.value_or("none");
}

INSTANTIATE_TEST_SUITE_P(Logs, SqliteWalCase,
                         ::testing::Range(0, static_cast<int>(std::size(kCases))),
                         [](const ::testing::TestParamInfo<int>& param) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // names must be unique, so two rows must not differ in punctuation
                             // alone.
                             std::string name = kCases[param.param].name;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });

TEST(SqliteWal, AFoldedLogIsWholeAndNoLogAtAllIsNothingLost) {
    testsupport::ScopedDataFolder data;
    const fs::path file = data.Path() / "t.db";
    EXPECT_EQ(SqliteWal::FindDamage(file), std::nullopt);
    WriteAndDie(file);
    {
        SqliteResult<std::unique_ptr<SqliteDatabase>> db = SqliteDatabase::Open(file);
        ASSERT_TRUE(db.Ok());
        ASSERT_TRUE(db.Value()->Checkpoint().Ok());
        // A checkpoint on close would remove the log, and the size check below needs the file to
        // exist.
        db.Value()->SetCheckpointOnClose(false);
    }
    EXPECT_EQ(fs::file_size(file.string() + "-wal"), 0u);
    EXPECT_EQ(SqliteWal::FindDamage(file), std::nullopt) << "the index knows it was folded";
}

}  // namespace
}  // namespace engine
