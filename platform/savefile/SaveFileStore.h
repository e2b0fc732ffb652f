#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/store/SqliteDatabase.h"
#include "platform/savefile/BatchChanges.h"
#include "platform/savefile/Codec.h"
#include "platform/savefile/Value.h"

namespace savefile {

class Writer;

// One entry as --dump-saves shows it.
struct SaveEntry {
    std::string key;
    std::string type;  // "int", "array:float", "record:Level", ...
    nlohmann::json value;
};

// The save-file package's store: typed entries under string keys, one SQLite row per
// key holding the value and its type name, in "save.db" of a save folder of its own.
// Every call completes under one lock, so a worker thread may write while the main
// thread reads and writes. A typed read of a key holding another type logs one line
// and answers none (or the caller's default). A damaged file is moved aside and
// replaced by its backup or a fresh file (SqliteStoreFile); the file is opened by the
// first call that needs it and created only by the first write, so a store that is
// only read leaves no file. When writes fail (a full disk) the player is told once
// (StoreHealth) and the writes are lost.
class SaveFileStore {
  public:
    static constexpr std::string_view kFileName = "save.db";
    // Names the store in what the player is told.
    static constexpr std::string_view kLabel = "Save file";

    static std::unique_ptr<SaveFileStore> Open(std::filesystem::path folder);
    // Nothing outlives the store.
    static std::unique_ptr<SaveFileStore> OpenInMemory();

    ~SaveFileStore();
    SaveFileStore(const SaveFileStore&) = delete;
    SaveFileStore& operator=(const SaveFileStore&) = delete;

    // Replaces any earlier value of the key. False when nothing was written (logged).
    template <Storable T>
    bool Save(std::string_view key, const T& value);
    template <Storable T>
    std::optional<T> Load(std::string_view key);
    template <Storable T>
    T Load(std::string_view key, T fallback) {
        std::optional<T> value = Load<T>(key);
        return value ? std::move(*value) : std::move(fallback);
    }
    // The untyped read of a scalar entry; none for a missing key, an array or a record.
    std::optional<Value> LoadValue(std::string_view key);

    bool Exists(std::string_view key);
    // The type name stored with the key, none when it is missing.
    std::optional<std::string> TypeOf(std::string_view key);
    void Delete(std::string_view key);
    // Closes the database and removes the whole save folder: every entry, however it
    // was written. The next write starts a fresh file.
    bool DeleteAll();

    // Every write `fill` makes through the Writer lands in one transaction: all of
    // them or, when one fails or `fill` throws, none. Inside an open batch it is part
    // of that batch.
    bool WriteBatch(const std::function<void(Writer&)>& fill);

    // An open-ended batch: every write and delete until CommitBatch lands in one
    // transaction, or none does. Reads in between see the batch's writes. `journaled`
    // keeps a record of the changes (BatchJournal) for JournalOfBatch.
    bool BeginBatch(bool journaled);
    // Commits the batch and marks the file as holding batch `id` (when given).
    bool CommitBatch(std::optional<std::int64_t> id);
    void RollbackBatch();
    // The changes of the open batch as BatchChanges text; none when there are none.
    std::optional<std::string> JournalOfBatch();
    // The number of the last batch this file holds (0: none).
    std::int64_t AppliedBatch();
    // Writes the changes of batch `id` (BatchChanges text) in one transaction, and
    // marks the file as holding it. False when they do not read or do not land.
    bool ApplyJournal(std::int64_t id, std::string_view changes);

    // Folds the log into the file (a checkpoint).
    void Checkpoint();
    // Backs the file up beside it (SqliteStoreBackup); false when it failed (told once).
    bool BackUp();
    // Whether anything was written since the store opened or was last backed up.
    bool ChangedSinceBackup();
    // Folds the log into the file and closes it; the next call opens it again.
    void Close();

    // Every entry, sorted by key.
    std::vector<SaveEntry> Entries();

    // Empty for an in-memory store.
    const std::filesystem::path& Folder() const { return folder; }

  private:
    struct Stored {
        std::string type;
        Column column;
    };

    SaveFileStore(std::filesystem::path saveFolder, bool memoryOnly);

    bool Write(std::string_view key, std::string_view type, const Column& column);
    std::optional<Stored> Read(std::string_view key);
    bool SaveValues(std::string_view key, const std::vector<Value>& values);
    std::optional<std::vector<Value>> LoadValues(std::string_view key);

    bool EnsureOpen(bool create);
    void Adopt(std::unique_ptr<engine::SqliteDatabase> opened);
    void CloseDatabase();
    // Logs a failed read, or tells the player once of a failed write; damage replaces
    // the file. Answers false.
    bool Failed(const engine::SqliteError& error, std::string_view what, bool writing);
    bool EndBatch(bool commit, std::optional<std::int64_t> id);

    static void ReportMismatch(std::string_view key, std::string_view stored,
                               std::string_view wanted);
    static void ReportUnreadable(std::string_view key, std::string_view type);
    // Also fails the batch in progress, if any.
    void ReportUnencodable(std::string_view key, std::string_view type);

    std::recursive_mutex mutex;
    const std::filesystem::path folder;
    const bool inMemory;
    int batchDepth = 0;
    bool batchFailed = false;
    bool journaling = false;
    BatchChanges batchChanges;
    bool changedSinceBackup = false;
    std::unique_ptr<engine::SqliteDatabase> database;
    engine::SqliteStatement upsert;
    engine::SqliteStatement select;
    engine::SqliteStatement remove;
};

template <Storable T>
bool SaveFileStore::Save(std::string_view key, const T& value) {
    if constexpr (std::is_same_v<T, Value>) {
        return std::visit([&](const auto& held) { return Save(key, held); }, value);
    } else if constexpr (std::is_same_v<T, std::vector<Value>>) {
        return SaveValues(key, value);
    } else {
        const std::optional<Column> column = Codec<T>::ToColumn(value);
        if (!column) {
            ReportUnencodable(key, Codec<T>::TypeName());
            return false;
        }
        return Write(key, Codec<T>::TypeName(), *column);
    }
}

template <Storable T>
std::optional<T> SaveFileStore::Load(std::string_view key) {
    if constexpr (std::is_same_v<T, Value>) {
        return LoadValue(key);
    } else if constexpr (std::is_same_v<T, std::vector<Value>>) {
        return LoadValues(key);
    } else {
        std::optional<Stored> stored = Read(key);
        if (!stored) {
            return std::nullopt;
        }
        const std::string wanted = Codec<T>::TypeName();
        if (stored->type != wanted) {
            ReportMismatch(key, stored->type, wanted);
            return std::nullopt;
        }
        std::optional<T> value = Codec<T>::FromColumn(stored->column);
        if (!value) {
            ReportUnreadable(key, wanted);
        }
        return value;
    }
}

}  // namespace savefile
