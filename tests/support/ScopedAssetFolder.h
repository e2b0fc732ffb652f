#pragma once

#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

namespace testsupport {

// The folder under tests/fixtures/ of the source tree that holds `relative` (designer assets
// of the tests' own, the recorded play digest).
std::filesystem::path FixturePath(std::string_view relative);

// A JSON file read whole; a failed test and null when it cannot be read or parsed.
nlohmann::json ReadJsonFile(const std::filesystem::path& file);

// Points the designer assets at `folder` for as long as it lives, then gives the previous
// folder back, so no other test reads another's assets.
class ScopedAssetFolder {
  public:
    explicit ScopedAssetFolder(const std::filesystem::path& folder);
    ~ScopedAssetFolder();
    ScopedAssetFolder(const ScopedAssetFolder&) = delete;
    ScopedAssetFolder& operator=(const ScopedAssetFolder&) = delete;

  private:
    std::filesystem::path previous_;
};

}  // namespace testsupport
