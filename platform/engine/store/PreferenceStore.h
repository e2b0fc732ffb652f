#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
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

// What another store wrote in the last batch that spans both (the save file's share
// of a run's end), committed together with the preferences' share so that a batch cut
// off between the two commits can be finished from it at the next start. Kept until
// that store says it has its share.
struct BatchJournal {
    std::int64_t id = 0;  // the batch's number, rising over the life of the data folder
    std::string changes;  // opaque here: the other store reads it
};

// The engine's key-value preference store: int, float and text entries under string
// keys, kept in one SQLite file. Reads are served from memory; every write goes to
// the file at once (WAL, synchronous=NORMAL, so a killed process loses nothing) and
// Save() makes the writes durable against a power cut too. A key read as a kind it
// does not hold answers the caller's default, as a missing key does. A damaged file
// is moved aside and replaced by its backup or a fresh file (SqliteStoreFile), and
// what is in memory is written into it. When writes fail (a full disk) the player is
// told once (StoreHealth) and play goes on from memory; the first write that works
// again writes every entry, so the file catches up. One lock guards every call.
class PreferenceStore {
  public:
    // Names the store in what the player is told.
    static constexpr std::string_view kLabel = "Preference store";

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
    // Also removes the backup: deleted preferences must not come back from it.
    void DeleteAll();
    // Folds the log into the file (a checkpoint).
    void Save();

    // Backs the file up beside it (SqliteStoreBackup); false when it failed (told once).
    bool BackUp();
    // Whether anything was written since the store opened or was last backed up.
    bool ChangedSinceBackup() const;
    // Folds the log into the file and closes it; the next write opens it again.
    void Close();

    // A batch: every write until CommitBatch lands in the file in one transaction, or
    // none does. RollbackBatch also puts the values in memory back as they were.
    // Batches do not nest; other threads' writes in between join the batch, so callers
    // keep them out (the facades' locks do).
    bool BeginBatch();
    // Commits the batch together with `journal` (see BatchJournal).
    bool CommitBatch(const std::optional<BatchJournal>& journal);
    void RollbackBatch();
    // The number of the last batch that carried a journal (0: none yet).
    std::int64_t LastBatchId();
    // The journal of the last batch, unless it was forgotten.
    std::optional<BatchJournal> PendingJournal();
    // The other store has its share of batch `id`: the journal is no longer needed.
    void ForgetJournal(std::int64_t id);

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
    // Damage found while reading replaces the file once and reads the replacement.
    void LoadEntries(bool replacedOnce = false);
    SqliteStatus WriteEntry(const std::string& key, const PreferenceValue& value);
    SqliteStatus RemoveEntry(std::string_view key);
    SqliteStatus RemoveAll();
    // Makes the file hold exactly what is in memory.
    SqliteStatus RewriteAll();
    void ReportNotSaving(std::string_view what, const SqliteError& error);
    bool CheckpointLocked();

    mutable std::mutex mutex;
    const std::filesystem::path file;
    const bool inMemory;
    std::map<std::string, PreferenceValue, std::less<>> entries;
    std::unique_ptr<SqliteDatabase> database;
    SqliteStatement upsert;
    SqliteStatement remove;
    // A write failed since the file last held everything in memory.
    bool behind = false;
    bool changedSinceBackup = false;
    bool batchOpen = false;
    bool batchFailed = false;
    // The values before the batch, for a rollback.
    std::map<std::string, PreferenceValue, std::less<>> beforeBatch;
};

}  // namespace engine
