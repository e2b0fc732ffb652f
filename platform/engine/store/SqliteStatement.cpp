/*
 * Wraps one prepared SQLite statement as a move-only owner and turns result codes into
 * SqliteStatus or SqliteResult. The usual cycle is to bind values, call Step for each row and read
 * its columns, or call Run when rows don't matter, then Reset before binding again. The connection
 * pointer is borrowed, used just for error texts.
 */
#include "platform/engine/store/SqliteStatement.h"

#include <utility>

#include <sqlite3.h>

namespace engine {

SqliteStatement::~SqliteStatement() {
    Finalize();
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : handle(std::exchange(other.handle, nullptr)), db(std::exchange(other.db, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    // Without this test, self-assignment would finalize the very handle it is meant to keep.
    if (this != &other) {
        Finalize();
        handle = std::exchange(other.handle, nullptr);
        db = std::exchange(other.db, nullptr);
    }
    return *this;
}

void SqliteStatement::Finalize() {
    if (handle != nullptr) {
        // The returned code is ignored: it repeats the error of the last step, which Step has
        // already reported.
        sqlite3_finalize(handle);
        handle = nullptr;
    }
}

SqliteStatus SqliteStatement::Check(int code) const {
    if (code == SQLITE_OK) {
        return {};
    }
    // The connection's text describes its most recent call, so it is fetched at once; without a
    // connection the code's general text is used.
    return SqliteError{code, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
}

SqliteStatus SqliteStatement::BindInt64(int index, std::int64_t value) {
    return Check(sqlite3_bind_int64(handle, index, value));
}

SqliteStatus SqliteStatement::BindDouble(int index, double value) {
    return Check(sqlite3_bind_double(handle, index, value));
}

SqliteStatus SqliteStatement::BindText(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may die right after the call. The
    // explicit size means no terminator is needed.
    return Check(sqlite3_bind_text64(handle, index, value.data(), value.size(), SQLITE_TRANSIENT,
                                     SQLITE_UTF8));
}

SqliteStatus SqliteStatement::BindNull(int index) {
    return Check(sqlite3_bind_null(handle, index));
}

SqliteResult<bool> SqliteStatement::Step() {
    const int code = sqlite3_step(handle);
    if (code == SQLITE_ROW) {
        return true;
    }
    if (code == SQLITE_DONE) {
        return false;
    }
    return SqliteError{code, sqlite3_errmsg(db)};
}

// Steps to the end and discards any rows. It does not reset the statement, so call Reset before
// binding new values.
SqliteStatus SqliteStatement::Run() {
    for (;;) {
        SqliteResult<bool> row = Step();
        if (!row) {
            return row.Error();
        }
        if (!row.Value()) {
            return {};
        }
    }
}

void SqliteStatement::Reset() {
    sqlite3_reset(handle);
    // sqlite3_reset keeps the bound values; clearing them makes a parameter left unbound next time
    // NULL instead of a stale value.
    sqlite3_clear_bindings(handle);
}

SqliteType SqliteStatement::ColumnType(int column) const {
    // Ask before reading the column as another type, since SQLite leaves the type undefined after
    // a conversion.
    switch (sqlite3_column_type(handle, column)) {
        case SQLITE_INTEGER:
            return SqliteType::Integer;
        case SQLITE_FLOAT:
            return SqliteType::Real;
        case SQLITE_TEXT:
            return SqliteType::Text;
        case SQLITE_BLOB:
            return SqliteType::Blob;
        default:
            return SqliteType::Null;
    }
}

std::int64_t SqliteStatement::ColumnInt64(int column) const {
    return sqlite3_column_int64(handle, column);
}

double SqliteStatement::ColumnDouble(int column) const {
    return sqlite3_column_double(handle, column);
}

std::string SqliteStatement::ColumnText(int column) const {
    const unsigned char* text = sqlite3_column_text(handle, column);
    // Must follow sqlite3_column_text, which may convert the value: an integer 42 becomes "42",
    // and the count is then 2. NULL gives a null pointer and so an empty string.
    const int bytes = sqlite3_column_bytes(handle, column);
    if (text == nullptr || bytes <= 0) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
}

}  // namespace engine
