#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// One copy of the game at a time in a data folder: two would each keep their own view of the
// preference store and save file and write over each other's runs. The lock is the kernel's
// (flock on a file in the folder), so it goes with the process however that ends, a kill
// included, and a stale lock file left behind locks nothing. The file stays; removing it
// would let a third copy lock a new file while the second still holds the old one.
class DataFolderLock {
  public:
    static constexpr std::string_view kFileName = "pelloran.lock";

    enum class Outcome { Held, InUse, Failed };
    struct Result;

    // Takes the lock on `folder` (which must exist) without waiting.
    static Result Acquire(const std::filesystem::path& folder);

    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

  private:
    explicit DataFolderLock(int descriptor) : descriptor_(descriptor) {}

    int descriptor_ = -1;
};

struct DataFolderLock::Result {
    Outcome outcome = Outcome::Failed;
    std::optional<DataFolderLock> lock;  // only when Held
    std::string error;                   // what to tell the player otherwise
};

}  // namespace engine
