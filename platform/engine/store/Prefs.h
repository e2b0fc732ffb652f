#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/store/PreferenceStore.h"

namespace engine {

// The game's preference store: a static facade over the PreferenceStore kept in
// "prefs.db" of the data folder (DataPath), opened on first use and reopened when the
// data folder changes. Safe to call from any thread.
//
// StopWrites() is a one-way switch for the rest of the run: every later Set* is
// ignored without a word (deletes still work), so that nothing is written back
// after the player has deleted their saves.
//
// A batch (BeginBatch to CommitBatch or RollbackBatch, on one thread) holds the
// facade's lock throughout, so another thread's calls wait for its end instead of
// joining it; the thread that holds it may call the facade freely meanwhile. The
// save file's StoreTransaction is the one user: it spans both stores.
class Prefs {
  public:
    static constexpr std::string_view kFileName = "prefs.db";

    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Folds the log into the file.
    static void Save();
    // Backs the file up beside it; false when nothing was backed up.
    static bool BackUp();
    static bool ChangedSinceBackup();
    // Folds the log into the file and closes it, as at exit; the next call opens it again.
    static void Close();

    static bool BeginBatch();
    static bool CommitBatch(const std::optional<BatchJournal>& journal);
    static void RollbackBatch();
    static std::int64_t LastBatchId();
    static std::optional<BatchJournal> PendingJournal();
    static void ForgetJournal(std::int64_t id);

    // Every entry, sorted by key (for --dump-saves).
    static std::vector<PreferenceEntry> Entries();

    static void StopWrites();
    static bool WritesStopped();

    // Closes the store and lifts the stop; for tests, which get a fresh run each.
    static void ResetForTests();
};

}  // namespace engine
