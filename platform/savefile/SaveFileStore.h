#pragma once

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
// replaced (SqliteStoreFile); the file is opened by the first call that needs it and
// created only by the first write, so a store that is only read leaves no file.
class SaveFileStore {
  public:
    static constexpr std::string_view kFileName = "save.db";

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
    // them or, when one fails or `fill` throws, none.
    bool WriteBatch(const std::function<void(Writer&)>& fill);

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
    // Logs a failed call; damage replaces the file. Answers false.
    bool Failed(const engine::SqliteError& error, std::string_view what);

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
