#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/store/SqliteDatabase.h"

namespace engine {

// What a store's file must hold: checked whenever an existing file is opened, written
// into a new one.
struct SqliteStoreSchema {
    std::string_view label;      // names the store in log lines ("Save file")
    std::int32_t applicationId;  // PRAGMA application_id: marks the file as this store's
    std::int32_t version;        // PRAGMA user_version of the current layout
    std::string_view table;      // the one table the store keeps its entries in
    std::string_view columns;    // that table's column names in order, comma-separated
    std::string_view createSql;  // creates the table in an empty database
};

// Opens the database file of a store so that a bad file never ends the game and is
// never overwritten. A file that is not a database, has corrupt pages, fails
// quick_check or holds another layout is moved aside together with its -wal and
// -shm files (renamed with a UTC timestamp, kept for recovery), one line naming
// both paths goes to the log, and a fresh file takes its place. When the file cannot
// be used at all (no permission, the folder cannot be made) the store lives in
// memory for the run, again with one log line. Files are in WAL mode with
// synchronous=NORMAL: a killed process loses no committed write.
class SqliteStoreFile {
  public:
    // Null only when SQLite cannot make even an in-memory database.
    static std::unique_ptr<SqliteDatabase> Open(const std::filesystem::path& path,
                                                const SqliteStoreSchema& schema);
    static std::unique_ptr<SqliteDatabase> OpenInMemory(const SqliteStoreSchema& schema);

    // For damage found after opening: closes `database` without folding its log back
    // into the file, moves the file aside and opens a fresh one in its place.
    static std::unique_ptr<SqliteDatabase> ReplaceDamaged(std::unique_ptr<SqliteDatabase> database,
                                                          const SqliteStoreSchema& schema,
                                                          std::string_view reason);

    // Whether a failed call means the file's content is bad (as opposed to a lock,
    // a full disk or a permission problem, which say nothing about the file).
    static bool IsDamage(const SqliteError& error);

    // Moves `path` and its companion files to a free name beside it; the new path of
    // the database file, or none when it could not be moved.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path);
};

}  // namespace engine
