#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Reads a store's write-ahead log (the "-wal" file) the way SQLite recovers it, to
// find damage SQLite itself passes over in silence: it replays a log up to the first
// frame that does not read and drops the rest without a word, it ignores a log whose
// header is spoiled altogether, and a log cut short or gone simply ends earlier. A log
// is damaged when its header does not read, when a committed frame follows one that
// does not read, or when it holds fewer committed frames than the log's index (the
// "-shm" file a session leaves when it is killed) says were committed. An unfinished
// change at the end, which a killed writer leaves, is not damage. Without an index, a
// log cut at a frame's edge, or spoiled in its last change only, cannot be told from
// a shorter one.
class SqliteWal {
  public:
    // Why the log of `databaseFile` is damaged; none when it is whole, or empty or
    // missing with nothing known to be lost.
    static std::optional<std::string> FindDamage(const std::filesystem::path& databaseFile);
};

}  // namespace engine
