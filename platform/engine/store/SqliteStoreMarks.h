#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/store/SqliteDatabase.h"

namespace engine {

// Named values a store keeps about itself beside its entries, in a table of their own
// so that no read or dump of the entries ever sees them: the serial of the last
// backup, and the bookkeeping of batches across the two stores. The table is made by
// the first write, so files of older builds read as having no marks.
class SqliteStoreMarks {
  public:
    // 0 when the mark is missing.
    static SqliteResult<std::int64_t> ReadInt(SqliteDatabase& database, std::string_view name);
    // None when the mark is missing or holds no text.
    static SqliteResult<std::optional<std::string>> ReadText(SqliteDatabase& database,
                                                             std::string_view name);
    static SqliteStatus WriteInt(SqliteDatabase& database, std::string_view name,
                                 std::int64_t value);
    // None clears the mark.
    static SqliteStatus WriteText(SqliteDatabase& database, std::string_view name,
                                  const std::optional<std::string>& value);
};

}  // namespace engine
