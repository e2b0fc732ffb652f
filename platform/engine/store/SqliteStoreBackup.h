#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>

#include "platform/engine/store/SqliteDatabase.h"
#include "platform/engine/store/SqliteStoreSchema.h"

namespace engine {

// What a backup holds, read from its own marks.
struct SqliteBackupInfo {
    std::int64_t serial = 0;      // raised in the store with every backup taken
    std::int64_t backedUpAt = 0;  // seconds since 1970, UTC
    std::int64_t entries = 0;
};
struct NoBackup {};
// A backup that cannot stand in for its store, and why.
struct UnusableBackup {
    std::string reason;
};
using SqliteBackupState = std::variant<NoBackup, SqliteBackupInfo, UnusableBackup>;

// The last good copy of a store, kept beside it as "<file>.bak" (one self-contained
// database file, no log). Each backup first raises a serial in the store, so a store
// whose serial is below its backup's has lost changes the backup still holds. A
// backup is written to a temporary file and renamed over the old one only once it is
// whole and synced, so a failed backup (a full disk) leaves the previous one as it was.
class SqliteStoreBackup {
  public:
    static constexpr std::string_view kSerialMark = "backup_serial";
    static constexpr std::string_view kBackedUpAtMark = "backed_up_at";

    static std::filesystem::path PathOf(const std::filesystem::path& storeFile);

    // Backs `database` (the store kept at `storeFile`) up beside it.
    static SqliteStatus Write(SqliteDatabase& database, const std::filesystem::path& storeFile);
    static SqliteBackupState Read(const std::filesystem::path& storeFile,
                                  const SqliteStoreSchema& schema);
    // Puts a copy of the backup where the store's file was (which must be gone).
    static bool RestoreInto(const std::filesystem::path& storeFile, std::string& error);
    // After the player deletes their saves, no copy of them may come back.
    static void Remove(const std::filesystem::path& storeFile);

    // The serial of a store: 0 for a store never backed up.
    static SqliteResult<std::int64_t> SerialOf(SqliteDatabase& database);
};

}  // namespace engine
