#include "platform/engine/store/SqliteDatabase.h"

#include <chrono>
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

void SqliteDatabase::SetCheckpointOnClose(bool checkpoint) {
    sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, checkpoint ? 0 : 1, nullptr);
}

}  // namespace engine
