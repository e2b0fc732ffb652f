#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/savefile/SaveFileStore.h"
#include "platform/savefile/Writer.h"

namespace savefile {

// The game's save file: a static facade over the SaveFileStore in the "save" folder
// of the data folder (DataPath), opened on first use and reopened when the data
// folder changes. Safe to call from any thread.
//
// StopWrites() is a one-way switch for the rest of the run: every later Save and
// batch is ignored without a word (deletes still work), so that nothing is written
// back after the player has deleted their saves.
//
// When it opens the file, the facade first finishes a StoreTransaction that was cut
// off after the preferences committed their share (the journal they keep of ours).
class SaveFile {
  public:
    static constexpr std::string_view kFolderName = "save";

    // False when nothing was written: saving is stopped, or the write failed (logged).
    template <Storable T>
    static bool Save(std::string_view key, const T& value) {
        Access access;
        return !access.WritesStopped() && access.Store().Save(key, value);
    }
    template <Storable T>
    static std::optional<T> Load(std::string_view key) {
        Access access;
        return access.Store().template Load<T>(key);
    }
    template <Storable T>
    static T Load(std::string_view key, T fallback) {
        Access access;
        return access.Store().Load(key, std::move(fallback));
    }
    static std::optional<Value> LoadValue(std::string_view key);

    static bool Exists(std::string_view key);
    static std::optional<std::string> TypeOf(std::string_view key);
    static void Delete(std::string_view key);
    // Removes the whole save folder; the next write starts a fresh file.
    static bool DeleteAll();
    static bool WriteBatch(const std::function<void(Writer&)>& fill);

    // Folds the log into the file.
    static void Checkpoint();
    // Backs the file up beside it; false when nothing was backed up.
    static bool BackUp();
    static bool ChangedSinceBackup();
    // Folds the log into the file and closes it, as at exit; the next call opens it again.
    static void Close();
    // Every entry, sorted by key (for --dump-saves).
    static std::vector<SaveEntry> Entries();

    // The folder the facade uses now.
    static std::filesystem::path Folder();

    static void StopWrites();
    static bool WritesStopped();

    // Closes the store and lifts the stop; for tests, which get a fresh run each.
    static void ResetForTests();

  private:
    friend class StoreTransaction;

    // The save file's side of a StoreTransaction. BeginBatch takes the facade's lock
    // and CommitBatch or RollbackBatch gives it back, on the same thread; in between
    // that thread may call the facade freely and other threads wait.
    static bool BeginBatch();
    static std::optional<std::string> JournalOfBatch();
    static std::int64_t AppliedBatch();
    static bool CommitBatch(std::int64_t id);
    static void RollbackBatch();
    // Finishes a batch whose journal the preferences still hold and this file lacks.
    static void DeliverPendingJournal();

    // Holds the facade's lock for one call and the store of the current data folder.
    class Access {
      public:
        Access();
        ~Access();
        Access(const Access&) = delete;
        Access& operator=(const Access&) = delete;

        SaveFileStore& Store();
        bool WritesStopped() const;

      private:
        std::unique_lock<std::recursive_mutex> lock;
    };
};

}  // namespace savefile
