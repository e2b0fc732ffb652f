#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/engine/store/SqliteDatabase.h"

namespace engine {

// What one preference key holds: exactly one of the three kinds.
using PreferenceValue = std::variant<int, float, std::string>;

struct PreferenceEntry {
    std::string key;
    PreferenceValue value;
};

// The engine's key-value preference store: int, float and text entries under string
// keys, kept in one SQLite file. Reads are served from memory; every write goes to
// the file at once (WAL, synchronous=NORMAL, so a killed process loses nothing) and
// Save() makes the writes durable against a power cut too. A key read as a kind it
// does not hold answers the caller's default, as a missing key does. A damaged file
// is moved aside and replaced (SqliteStoreFile). One lock guards every call.
class PreferenceStore {
  public:
    // Reads the entries of `file` when it exists. A missing file is created by the
    // first write, so a store that is only read leaves no file behind.
    static std::unique_ptr<PreferenceStore> Open(std::filesystem::path file);
    // Nothing outlives the store.
    static std::unique_ptr<PreferenceStore> OpenInMemory();

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    void Save();

    // Every entry, sorted by key.
    std::vector<PreferenceEntry> Entries() const;

  private:
    PreferenceStore(std::filesystem::path file, bool inMemory);

    void Set(std::string_view key, PreferenceValue value);
    // Runs one write against the file, opening it first when needed; on damage the
    // file is replaced and everything in memory is written to the new one.
    void Persist(const std::function<SqliteStatus()>& write, std::string_view what);
    bool EnsureDatabase();
    void Adopt(std::unique_ptr<SqliteDatabase> opened);
    void LoadEntries();
    SqliteStatus WriteEntry(const std::string& key, const PreferenceValue& value);
    SqliteStatus RemoveEntry(std::string_view key);
    SqliteStatus RemoveAll();

    mutable std::mutex mutex;
    const std::filesystem::path file;
    const bool inMemory;
    std::map<std::string, PreferenceValue, std::less<>> entries;
    std::unique_ptr<SqliteDatabase> database;
    SqliteStatement upsert;
    SqliteStatement remove;
};

}  // namespace engine
