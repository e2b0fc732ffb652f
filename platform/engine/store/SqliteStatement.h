#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/store/SqliteResult.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The storage class of a column value, as SQLite reports it.
enum class SqliteType { Integer, Real, Text, Blob, Null };

// One prepared statement, finalised when it goes. Move-only; made by
// SqliteDatabase::Prepare and only valid while that database is open. Parameter
// indices start at 1 and column indices at 0, as in SQLite.
class SqliteStatement {
  public:
    SqliteStatement() = default;
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool Valid() const { return handle != nullptr; }

    SqliteStatus BindInt64(int index, std::int64_t value);
    SqliteStatus BindDouble(int index, double value);
    // The text is copied, so it may be a temporary.
    SqliteStatus BindText(int index, std::string_view value);
    SqliteStatus BindNull(int index);

    // True while a row is ready to read, false once the statement has finished.
    SqliteResult<bool> Step();
    // Steps to the end, for statements that return no rows.
    SqliteStatus Run();
    // Ready to bind and step again; the bindings are cleared too.
    void Reset();

    SqliteType ColumnType(int column) const;
    std::int64_t ColumnInt64(int column) const;
    double ColumnDouble(int column) const;
    std::string ColumnText(int column) const;

  private:
    friend class SqliteDatabase;
    SqliteStatement(sqlite3_stmt* statement, sqlite3* database) : handle(statement), db(database) {}

    SqliteStatus Check(int code) const;
    void Finalize();

    sqlite3_stmt* handle = nullptr;
    sqlite3* db = nullptr;
};

}  // namespace engine
