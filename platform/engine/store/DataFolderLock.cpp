#include "platform/engine/store/DataFolderLock.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {
namespace {

constexpr mode_t kLockFileMode = 0644;
// Room for the longest process id and its newline.
constexpr std::size_t kPidTextSize = 32;

// Which process holds the lock, as it wrote itself into the file; empty when it has not yet.
std::string HolderOf(int descriptor) {
    std::array<char, kPidTextSize> text{};
    const ssize_t read = pread(descriptor, text.data(), text.size() - 1, 0);
    if (read <= 0) {
        return {};
    }
    std::string pid(text.data(), static_cast<std::size_t>(read));
    pid.erase(pid.find_last_not_of(" \n") + 1);
    return pid.find_first_not_of("0123456789") == std::string::npos ? pid : std::string();
}

// The holder's process id in the file, so a player told the folder is busy can find the copy.
// Best effort: the lock itself is what keeps a second copy out.
void WriteHolder(int descriptor) {
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(descriptor, 0) == 0) {
        [[maybe_unused]] const ssize_t written = pwrite(descriptor, pid.data(), pid.size(), 0);
    }
}

}  // namespace

DataFolderLock::Result DataFolderLock::Acquire(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kFileName;
    // Close-on-exec: a browser the game opens for a link must not go on holding the folder.
    const int descriptor = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kLockFileMode);
    if (descriptor < 0) {
        return {Outcome::Failed, std::nullopt,
                "cannot lock the data folder '" + folder.string() + "': " + std::strerror(errno)};
    }
    int locked = -1;
    do {
        locked = flock(descriptor, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int reason = errno;
        const std::string holder = HolderOf(descriptor);
        close(descriptor);
        if (reason == EWOULDBLOCK) {
            return {Outcome::InUse, std::nullopt,
                    "the data folder '" + folder.string() +
                        "' is in use by another copy of the game" +
                        (holder.empty() ? std::string() : " (process " + holder + ")")};
        }
        return {Outcome::Failed, std::nullopt,
                "cannot lock the data folder '" + folder.string() + "': " + std::strerror(reason)};
    }
    WriteHolder(descriptor);
    return {Outcome::Held, DataFolderLock(descriptor), {}};
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) {
            close(descriptor_);
        }
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

DataFolderLock::~DataFolderLock() {
    // Closing the last descriptor of the file is what lets go of the lock.
    if (descriptor_ >= 0) {
        close(descriptor_);
    }
}

}  // namespace engine
