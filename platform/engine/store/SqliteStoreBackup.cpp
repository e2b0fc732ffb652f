/*
 * Copies an open store into a file beside it, judges whether such a copy is usable, and puts one
 * back in the store's place. Writing first commits a new serial and time to the store itself, so
 * the copy carries both, and reading gets them back from the copy. Both directions build the new
 * file under a temporary name, sync it, rename it into place and then sync the folder. Nothing is
 * kept in memory between calls: the state is in the files and their marks.
 */
#include "platform/engine/store/SqliteStoreBackup.h"

#include <chrono>
#include <system_error>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include "platform/engine/store/SqliteStoreMarks.h"

namespace engine {
namespace {

constexpr std::string_view kBackupSuffix = ".bak";
// The backup while it is written, and the restored file while it is copied: a name no
// store opens, so a half-written copy is never taken for the real one.
constexpr std::string_view kPartSuffix = ".part";
// SQLite's own companion of the temporary file while the backup writes it.
constexpr std::string_view kJournalSuffix = "-journal";

// Appends to the whole name and leaves the extension alone: "a.db" becomes "a.db.bak", and from
// that "a.db.bak.part".
std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

void RemoveQuietly(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// So that the rename of a finished copy survives a power cut as well as the copy.
void SyncFolder(const std::filesystem::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

// A read-only descriptor opened after the copy is enough, because fsync flushes the file's data
// whichever descriptor wrote it.
bool SyncFile(const std::filesystem::path& file) {
    const int descriptor = ::open(file.c_str(), O_RDONLY);
    if (descriptor < 0) {
        return false;
    }
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

// Wall-clock time can be set back, so this value is for display; which copy is newer is decided by
// the serial.
std::int64_t SecondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Both marks change in one transaction, so a failure leaves the old serial with its old time.
SqliteStatus RaiseSerial(SqliteDatabase& database) {
    // SQLite does not nest BEGIN, and a COMMIT here would end the caller's batch early.
    if (database.InTransaction()) {
        return SqliteError{SQLITE_MISUSE, "a batch is still open"};
    }
    SqliteResult<std::int64_t> serial = SqliteStoreBackup::SerialOf(database);
    if (!serial) {
        return serial.Error();
    }
    // IMMEDIATE asks for the write lock now, so a store locked by another writer fails here,
    // before any mark is written.
    SqliteStatus status = database.Execute("BEGIN IMMEDIATE");
    if (status) {
        status = SqliteStoreMarks::WriteInt(database, SqliteStoreBackup::kSerialMark,
                                            serial.Value() + 1);
    }
    if (status) {
        status =
            SqliteStoreMarks::WriteInt(database, SqliteStoreBackup::kBackedUpAtMark, SecondsNow());
    }
    if (status) {
        status = database.Execute("COMMIT");
    }
    // A failed BEGIN opens no transaction, and SQLite ends one itself on some errors, hence the
    // check. The result of ROLLBACK is dropped so that the first error is the one returned.
    if (!status && database.InTransaction()) {
        static_cast<void>(database.Execute("ROLLBACK"));
    }
    return status;
}

}  // namespace

std::filesystem::path SqliteStoreBackup::PathOf(const std::filesystem::path& storeFile) {
    return WithSuffix(storeFile, kBackupSuffix);
}

SqliteResult<std::int64_t> SqliteStoreBackup::SerialOf(SqliteDatabase& database) {
    return SqliteStoreMarks::ReadInt(database, kSerialMark);
}

SqliteStatus SqliteStoreBackup::Write(SqliteDatabase& database,
                                      const std::filesystem::path& storeFile) {
    const std::filesystem::path backup = PathOf(storeFile);
    const std::filesystem::path part = WithSuffix(backup, kPartSuffix);
    // An interrupted run may have left these behind; SQLite could otherwise roll an old journal
    // back into the new file.
    RemoveQuietly(part);
    RemoveQuietly(WithSuffix(part, kJournalSuffix));
    // Must come before the copy: a store at serial 4 goes to 5 and the backup holds 5 too. If a
    // later step fails, the store stays at 5 beside a backup at 4, which does not make the store
    // look outdated.
    SqliteStatus status = RaiseSerial(database);
    if (!status) {
        return status;
    }
    {
        // The block closes the target's connection before its file is synced and renamed.
        SqliteResult<std::unique_ptr<SqliteDatabase>> target =
            SqliteDatabase::Open(part, SqliteOpenMode::ReadWriteCreate);
        if (!target) {
            return target.Error();
        }
        status = database.CopyInto(*target.Value());
    }
    // Synced before the rename, or a power cut could leave the backup's name on incomplete data.
    if (status && !SyncFile(part)) {
        status = SqliteError{SQLITE_IOERR_FSYNC, "cannot sync " + part.string()};
    }
    std::error_code error;
    if (status) {
        std::filesystem::rename(part, backup, error);
        if (error) {
            status = SqliteError{SQLITE_IOERR, error.message()};
        }
    }
    if (!status) {
        RemoveQuietly(part);
        RemoveQuietly(WithSuffix(part, kJournalSuffix));
        return status;
    }
    SyncFolder(backup.parent_path());
    return {};
}

SqliteBackupState SqliteStoreBackup::Read(const std::filesystem::path& storeFile,
                                          const SqliteStoreSchema& schema) {
    const std::filesystem::path backup = PathOf(storeFile);
    std::error_code error;
    if (!std::filesystem::exists(backup, error)) {
        return NoBackup{};
    }
    if (!std::filesystem::is_regular_file(backup, error)) {
        return UnusableBackup{"it is not a file"};
    }
    SqliteResult<std::unique_ptr<SqliteDatabase>> opened = SqliteDatabase::OpenSnapshot(backup);
    if (!opened) {
        return UnusableBackup{opened.Error().message};
    }
    SqliteDatabase& database = *opened.Value();
    const StoreInspection inspection = schema.Inspect(database);
    if (const auto* damaged = std::get_if<StoreDamaged>(&inspection)) {
        return UnusableBackup{damaged->reason};
    }
    if (const auto* unusable = std::get_if<StoreUnusable>(&inspection)) {
        return UnusableBackup{unusable->error.message};
    }
    // std::get throws for any other alternative, so the damaged and unusable cases have to return
    // first.
    if (std::get<StoreHealthy>(inspection).empty) {
        return UnusableBackup{"it is empty"};
    }
    SqliteResult<std::int64_t> serial = SerialOf(database);
    SqliteResult<std::int64_t> at = SqliteStoreMarks::ReadInt(database, kBackedUpAtMark);
    SqliteResult<std::int64_t> entries = schema.CountEntries(database);
    // One unreadable value rejects the whole backup, and the first failure in this order gives the
    // reason.
    for (const SqliteResult<std::int64_t>* result : {&serial, &at, &entries}) {
        if (!*result) {
            return UnusableBackup{result->Error().message};
        }
    }
    return SqliteBackupInfo{serial.Value(), at.Value(), entries.Value()};
}

bool SqliteStoreBackup::RestoreInto(const std::filesystem::path& storeFile, std::string& error) {
    const std::filesystem::path part = WithSuffix(storeFile, kPartSuffix);
    std::error_code failure;
    // Copied, not moved, so the backup itself survives the restore and can serve again.
    std::filesystem::copy_file(PathOf(storeFile), part,
                               std::filesystem::copy_options::overwrite_existing, failure);
    if (!failure && !SyncFile(part)) {
        failure = std::make_error_code(std::errc::io_error);
    }
    if (!failure) {
        // Rename replaces an existing file without an error, so clearing the old store away first
        // is the caller's part.
        std::filesystem::rename(part, storeFile, failure);
    }
    if (failure) {
        error = failure.message();
        RemoveQuietly(part);
        return false;
    }
    SyncFolder(storeFile.parent_path());
    return true;
}

void SqliteStoreBackup::Remove(const std::filesystem::path& storeFile) {
    RemoveQuietly(PathOf(storeFile));
}

}  // namespace engine
