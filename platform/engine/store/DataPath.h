#pragma once

#include <cstdint>
#include <filesystem>

namespace engine {

// The folder where the game keeps its files (the preference store, the save folder,
// analytics). The program sets it from --data-dir or the platform's per-user folder;
// tests point it at a temporary folder. Until it is set it is the working directory.
// Safe to read from any thread.
class DataPath {
  public:
    static void Set(std::filesystem::path folder);
    static std::filesystem::path Get();

    // Changes with every Set, so stores opened in the old folder know to reopen.
    static std::uint64_t Generation();
};

}  // namespace engine
