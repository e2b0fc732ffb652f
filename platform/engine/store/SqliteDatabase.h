#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/store/SqliteResult.h"
#include "platform/engine/store/SqliteStatement.h"

struct sqlite3;

namespace engine {

enum class SqliteOpenMode {
    ReadWriteCreate,  // a missing file is created
    ReadWrite,        // a missing file is an error
};

// One SQLite connection, closed when it goes. Statements prepared from it must be
// gone before it is. Every failure comes back as a result carrying SQLite's error
// text; nothing here logs or throws.
class SqliteDatabase {
  public:
    static SqliteResult<std::unique_ptr<SqliteDatabase>> Open(
        const std::filesystem::path& path, SqliteOpenMode mode = SqliteOpenMode::ReadWriteCreate);
    // A private database that lives only as long as the connection.
    static SqliteResult<std::unique_ptr<SqliteDatabase>> OpenInMemory();
    // Reads `path` as it lies on disk, taking no locks and making no companion files:
    // for a backup, or for a file in a folder that cannot be written. The file must not
    // change while the connection is open.
    static SqliteResult<std::unique_ptr<SqliteDatabase>> OpenSnapshot(
        const std::filesystem::path& path);

    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Runs one or more statements that return no rows of interest.
    SqliteStatus Execute(std::string_view sql);
    SqliteResult<SqliteStatement> Prepare(std::string_view sql);
    // The first column of the first row of a query (0 when it returns no row).
    SqliteResult<std::int64_t> QueryInt(std::string_view sql);
    // The first column of the first row of a query (empty when it returns no row).
    SqliteResult<std::string> QueryText(std::string_view sql);

    // Folds the write-ahead log into the database file and empties the log. False when
    // another connection's reader kept part of it back (the rest waits for next time).
    SqliteResult<bool> Checkpoint();
    // Replaces the whole content of `target` with a consistent copy of this database,
    // through SQLite's online backup.
    SqliteStatus CopyInto(SqliteDatabase& target);
    // Whether a transaction begun with BEGIN is still open.
    bool InTransaction() const;

    // Whether closing the last connection folds the write-ahead log back into the
    // database file. Turned off before closing a file found damaged, so that the
    // file is kept exactly as it was found.
    void SetCheckpointOnClose(bool checkpoint);

    // Empty for an in-memory database.
    const std::filesystem::path& Path() const { return path; }
    std::string ErrorText() const;

  private:
    SqliteDatabase(sqlite3* connection, std::filesystem::path file)
        : handle(connection), path(std::move(file)) {}
    static SqliteResult<std::unique_ptr<SqliteDatabase>> OpenWith(const std::string& name,
                                                                  int flags,
                                                                  std::filesystem::path file);

    sqlite3* handle = nullptr;
    std::filesystem::path path;
};

}  // namespace engine
