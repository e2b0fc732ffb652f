#include "platform/engine/store/SqliteDatabase.h"

#include <cctype>
#include <chrono>
#include <string_view>
#include <utility>

#include <sqlite3.h>

namespace engine {
namespace {

// Another process (a --dump-saves run next to the game) may hold a lock for a
// moment; waiting this long beats failing the write.
constexpr std::chrono::milliseconds kBusyTimeout{2000};

}  // namespace

SqliteResult<std::unique_ptr<SqliteDatabase>> SqliteDatabase::OpenWith(const std::string& name,
                                                                       int flags,
                                                                       std::filesystem::path file) {
    sqlite3* connection = nullptr;
    const int code = sqlite3_open_v2(name.c_str(), &connection, flags, nullptr);
    if (code != SQLITE_OK) {
        SqliteError error{
            code, connection != nullptr ? sqlite3_errmsg(connection) : sqlite3_errstr(code)};
        sqlite3_close_v2(connection);
        return error;
    }
    sqlite3_extended_result_codes(connection, 1);
    sqlite3_busy_timeout(connection, static_cast<int>(kBusyTimeout.count()));
    return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(connection, std::move(file)));
}

SqliteResult<std::unique_ptr<SqliteDatabase>> SqliteDatabase::Open(
    const std::filesystem::path& path, SqliteOpenMode mode) {
    int flags = SQLITE_OPEN_READWRITE;
    if (mode == SqliteOpenMode::ReadWriteCreate) {
        flags |= SQLITE_OPEN_CREATE;
    }
    return OpenWith(path.string(), flags, path);
}

SqliteResult<std::unique_ptr<SqliteDatabase>> SqliteDatabase::OpenInMemory() {
    return OpenWith(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, {});
}

namespace {

// A path as the file: URI form wants it, so that '?', '#' and '%' in a folder's name
// are not read as the URI's own.
std::string FileUri(const std::filesystem::path& path) {
    constexpr std::string_view kHexDigits = "0123456789ABCDEF";
    constexpr unsigned kNibbleBits = 4;
    constexpr unsigned kNibbleMask = 0xF;
    std::string uri = "file:";
    for (const char c : std::filesystem::absolute(path).string()) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain =
            std::isalnum(byte) != 0 || c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            uri += c;
        } else {
            uri += '%';
            uri += kHexDigits[byte >> kNibbleBits];
            uri += kHexDigits[byte & kNibbleMask];
        }
    }
    return uri + "?immutable=1";
}

}  // namespace

SqliteResult<std::unique_ptr<SqliteDatabase>> SqliteDatabase::OpenSnapshot(
    const std::filesystem::path& path) {
    return OpenWith(FileUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, path);
}

SqliteDatabase::~SqliteDatabase() {
    sqlite3_close_v2(handle);
}

std::string SqliteDatabase::ErrorText() const {
    return sqlite3_errmsg(handle);
}

SqliteStatus SqliteDatabase::Execute(std::string_view sql) {
    const std::string text(sql);
    char* message = nullptr;
    const int code = sqlite3_exec(handle, text.c_str(), nullptr, nullptr, &message);
    if (code == SQLITE_OK) {
        return {};
    }
    SqliteError error{code, message != nullptr ? message : sqlite3_errmsg(handle)};
    sqlite3_free(message);
    return error;
}

SqliteResult<SqliteStatement> SqliteDatabase::Prepare(std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    const int code =
        sqlite3_prepare_v2(handle, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_finalize(statement);
        return SqliteError{code, sqlite3_errmsg(handle)};
    }
    return SqliteStatement(statement, handle);
}

SqliteResult<std::int64_t> SqliteDatabase::QueryInt(std::string_view sql) {
    SqliteResult<SqliteStatement> statement = Prepare(sql);
    if (!statement) {
        return statement.Error();
    }
    SqliteResult<bool> row = statement.Value().Step();
    if (!row) {
        return row.Error();
    }
    return row.Value() ? statement.Value().ColumnInt64(0) : std::int64_t{0};
}

SqliteResult<std::string> SqliteDatabase::QueryText(std::string_view sql) {
    SqliteResult<SqliteStatement> statement = Prepare(sql);
    if (!statement) {
        return statement.Error();
    }
    SqliteResult<bool> row = statement.Value().Step();
    if (!row) {
        return row.Error();
    }
    return row.Value() ? statement.Value().ColumnText(0) : std::string{};
}

SqliteResult<bool> SqliteDatabase::Checkpoint() {
    // As a statement rather than sqlite3_wal_checkpoint_v2, which does nothing on a
    // connection that has not read the database yet (it does not know the file is in
    // WAL mode). Its first column says whether a reader kept part of the log back.
    SqliteResult<std::int64_t> busy = QueryInt("PRAGMA wal_checkpoint(TRUNCATE)");
    if (!busy) {
        return busy.Error();
    }
    return busy.Value() == 0;
}

SqliteStatus SqliteDatabase::CopyInto(SqliteDatabase& target) {
    sqlite3_backup* backup = sqlite3_backup_init(target.handle, "main", handle, "main");
    if (backup == nullptr) {
        return SqliteError{sqlite3_errcode(target.handle), sqlite3_errmsg(target.handle)};
    }
    // All pages in one step: the stores are small, and one step is one consistent copy.
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE) {
        return SqliteError{stepped, sqlite3_errstr(stepped)};
    }
    if (finished != SQLITE_OK) {
        return SqliteError{finished, sqlite3_errmsg(target.handle)};
    }
    return {};
}

bool SqliteDatabase::InTransaction() const {
    return sqlite3_get_autocommit(handle) == 0;
}

void SqliteDatabase::SetCheckpointOnClose(bool checkpoint) {
    sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, checkpoint ? 0 : 1, nullptr);
}

}  // namespace engine
