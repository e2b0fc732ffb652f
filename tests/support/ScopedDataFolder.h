#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// A fresh temporary data folder for one test: DataPath points at it and the
// preference store's and save file's facades start from scratch (closed, saving on).
// Everything is removed again, and the previous data folder restored, when it goes.
class ScopedDataFolder {
  public:
    ScopedDataFolder();
    ~ScopedDataFolder();
    ScopedDataFolder(const ScopedDataFolder&) = delete;
    ScopedDataFolder& operator=(const ScopedDataFolder&) = delete;

    const std::filesystem::path& Path() const { return folder; }

    // The names in `sub` (the folder itself when empty), sorted; none when missing.
    std::vector<std::string> Names(const std::filesystem::path& sub = {}) const;

  private:
    std::filesystem::path folder;
    std::filesystem::path previous;
};

// The bytes of a file; empty when it cannot be read.
std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);

}  // namespace testsupport
