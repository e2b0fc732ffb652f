#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "platform/engine/store/SqliteDatabase.h"

namespace engine {

// A file that can be used as it is.
struct StoreHealthy {
    bool empty = false;  // a database with nothing in it yet: the layout is still to write
};
// A file whose content is bad: not a database, corrupt pages, another layout.
struct StoreDamaged {
    std::string reason;
};
// A file that cannot be read now for reasons that say nothing about its content (a
// lock, a permission, a full disk).
struct StoreUnusable {
    SqliteError error;
};
using StoreInspection = std::variant<StoreHealthy, StoreDamaged, StoreUnusable>;

// What a store's file must hold: checked whenever an existing file is opened, written
// into a new one.
struct SqliteStoreSchema {
    std::string_view label;      // names the store in log lines ("Save file")
    std::int32_t applicationId;  // PRAGMA application_id: marks the file as this store's
    std::int32_t version;        // PRAGMA user_version of the current layout
    std::string_view table;      // the one table the store keeps its entries in
    std::string_view columns;    // that table's column names in order, comma-separated
    std::string_view createSql;  // creates the table in an empty database

    // Reads only, so that nothing is written to a file before it has passed.
    StoreInspection Inspect(SqliteDatabase& database) const;
    // The rows of the store's table.
    SqliteResult<std::int64_t> CountEntries(SqliteDatabase& database) const;
    // Writes the layout into an empty database, in one transaction: a process killed
    // half-way leaves an empty database, never a table without its marks (which the next
    // start would take for a foreign file).
    SqliteStatus CreateLayout(SqliteDatabase& database) const;
};

}  // namespace engine
