#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/engine/store/SqliteDatabase.h"
#include "platform/engine/store/SqliteStoreSchema.h"

namespace engine {

// Opens the database file of a store so that a bad file never ends the game, is never
// overwritten, and costs the player no more than the backup cannot give back.
//
// A file that is not a database, has corrupt pages, fails quick_check, holds another
// layout, is not a whole number of pages, is empty beside a log that is not, or is a
// folder, is moved aside together with its -wal and -shm files (renamed with a UTC
// timestamp, kept for recovery), and the store's backup (SqliteStoreBackup) takes its
// place when it reads, a fresh file otherwise. A damaged log (SqliteWal) is copied
// aside with its database before SQLite replays what still reads of it. A file that
// opens fine but holds less than its backup (an empty file, a log that was lost) is
// moved aside and the backup restored too. When the file cannot be used at all (no
// permission, a read-only folder, the folder cannot be made) the store lives in
// memory for the session, filled from the file or its backup when one reads. Each of
// these is told to the player in one line (StoreHealth). Files are in WAL mode with
// synchronous=NORMAL: a killed process loses no committed write.
class SqliteStoreFile {
  public:
    // Whether there is anything to open at `path`: the file, or a backup of it.
    static bool Exists(const std::filesystem::path& path);

    // Null only when SQLite cannot make even an in-memory database.
    static std::unique_ptr<SqliteDatabase> Open(const std::filesystem::path& path,
                                                const SqliteStoreSchema& schema);
    static std::unique_ptr<SqliteDatabase> OpenInMemory(const SqliteStoreSchema& schema);

    // For damage found after opening: closes `database` without folding its log back
    // into the file, moves the file aside and puts the backup, or a fresh file, in its
    // place.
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
