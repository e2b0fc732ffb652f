/*
 * Stores name and value pairs in a side table of the store's own database. Both reads go through
 * Find, which hands back a statement already standing on the mark's row, and both writes go
 * through Write, which makes the table if needed and puts in or replaces one row. A failed SQLite
 * call is passed up as an error, so a caller can tell it from a mark that is missing.
 */
#include "platform/engine/store/SqliteStoreMarks.h"

namespace engine {
namespace {

// The value column has no declared type, so SQLite keeps an integer or a text just as it was
// bound. The readers depend on that when they check the column's type.
constexpr std::string_view kCreate =
    "CREATE TABLE IF NOT EXISTS store_marks(name TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// Asked before the SELECT in Find, because SQLite refuses to prepare a query on a table that does
// not exist, and that error would look like a real failure.
SqliteResult<bool> TableExists(SqliteDatabase& database) {
    SqliteResult<std::int64_t> count = database.QueryInt(
        "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'store_marks'");
    if (!count) {
        return count.Error();
    }
    return count.Value() > 0;
}

// The mark's row, stepped onto; none when there is no such row.
SqliteResult<std::optional<SqliteStatement>> Find(SqliteDatabase& database, std::string_view name) {
    SqliteResult<bool> exists = TableExists(database);
    if (!exists) {
        return exists.Error();
    }
    if (!exists.Value()) {
        return std::optional<SqliteStatement>();
    }
    SqliteResult<SqliteStatement> query =
        database.Prepare("SELECT value FROM store_marks WHERE name = ?1");
    if (!query) {
        return query.Error();
    }
    SqliteStatus bound = query.Value().BindText(1, name);
    if (!bound) {
        return bound.Error();
    }
    SqliteResult<bool> row = query.Value().Step();
    if (!row) {
        return row.Error();
    }
    if (!row.Value()) {
        return std::optional<SqliteStatement>();
    }
    // The statement is moved out whole, since the column can be read only while its statement
    // lives and stays on the row.
    return std::optional<SqliteStatement>(std::move(query.Value()));
}

// Binds the name as ?1 and leaves ?2 to `bind`, so one upsert serves values of different types.
// The statement runs only when both binds succeeded; otherwise the first error is returned.
template <typename Bind>
SqliteStatus Write(SqliteDatabase& database, std::string_view name, Bind&& bind) {
    SqliteStatus created = database.Execute(kCreate);
    if (!created) {
        return created;
    }
    SqliteResult<SqliteStatement> upsert = database.Prepare(
        "INSERT INTO store_marks(name, value) VALUES(?1, ?2) "
        "ON CONFLICT(name) DO UPDATE SET value = excluded.value");
    if (!upsert) {
        return upsert.Error();
    }
    SqliteStatus status = upsert.Value().BindText(1, name);
    if (status) {
        status = bind(upsert.Value());
    }
    return status ? upsert.Value().Run() : status;
}

}  // namespace

SqliteResult<std::int64_t> SqliteStoreMarks::ReadInt(SqliteDatabase& database,
                                                     std::string_view name) {
    SqliteResult<std::optional<SqliteStatement>> row = Find(database, name);
    if (!row) {
        return row.Error();
    }
    // A mark that holds text or NULL also reads as 0, so a caller cannot tell a stored 0 from no
    // number.
    if (!row.Value() || row.Value()->ColumnType(0) != SqliteType::Integer) {
        return std::int64_t{0};
    }
    return row.Value()->ColumnInt64(0);
}

SqliteResult<std::optional<std::string>> SqliteStoreMarks::ReadText(SqliteDatabase& database,
                                                                    std::string_view name) {
    SqliteResult<std::optional<SqliteStatement>> row = Find(database, name);
    if (!row) {
        return row.Error();
    }
    if (!row.Value() || row.Value()->ColumnType(0) != SqliteType::Text) {
        return std::optional<std::string>();
    }
    return std::optional<std::string>(row.Value()->ColumnText(0));
}

SqliteStatus SqliteStoreMarks::WriteInt(SqliteDatabase& database, std::string_view name,
                                        std::int64_t value) {
    return Write(database, name,
                 [value](SqliteStatement& statement) { return statement.BindInt64(2, value); });
}

SqliteStatus SqliteStoreMarks::WriteText(SqliteDatabase& database, std::string_view name,
                                         const std::optional<std::string>& value) {
    return Write(database, name, [&value](SqliteStatement& statement) {
        // None keeps the row and sets its value to NULL, which ReadText then reports as none
        // because the type is not Text.
        return value ? statement.BindText(2, *value) : statement.BindNull(2);
    });
}

}  // namespace engine
