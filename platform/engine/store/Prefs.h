#pragma once

#include <filesystem>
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
    static void Save();

    // Every entry, sorted by key (for --dump-saves).
    static std::vector<PreferenceEntry> Entries();

    static void StopWrites();
    static bool WritesStopped();

    // Closes the store and lifts the stop; for tests, which get a fresh run each.
    static void ResetForTests();
};

}  // namespace engine
