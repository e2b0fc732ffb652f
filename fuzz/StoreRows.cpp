/*
 * Draws table rows from fuzz input and writes them into an existing SQLite file with plain SQL.
 * Read takes the rows from the input front to back; Plant then puts them in place of the table's
 * contents in one transaction. The file and its table have to exist beforehand, since the open
 * does not ask SQLite to create anything. An SQLite error that Check sees aborts the process.
 */
#include "fuzz/StoreRows.h"

#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>
#include <sqlite3.h>

namespace fuzz {
namespace {

constexpr std::size_t kMaxKeyBytes = 24;
constexpr std::size_t kMaxTypeBytes = 24;
constexpr std::size_t kMaxValueBytes = 200;
// One type name in this many is free text rather than a known one.
constexpr std::size_t kFreeTypeOdds = 8;

// Both codes count as success: open, exec and prepare answer SQLITE_OK, while a finished INSERT
// step answers SQLITE_DONE.
void Check(int code, sqlite3* database) {
    if (code != SQLITE_OK && code != SQLITE_DONE) {
        // Planting is the harness's own work; a failure there is no finding about the store.
        std::fprintf(stderr, "planting rows failed: %s\n", sqlite3_errmsg(database));
        std::abort();
    }
}

}  // namespace

std::vector<StoreRow> StoreRows::Read(FuzzInput& input,
                                      std::span<const std::string_view> knownTypes,
                                      std::size_t maxRows) {
    std::vector<StoreRow> rows(1 + input.Choice(maxRows));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        StoreRow& row = rows[i];
        const bool last = i + 1 == rows.size();
        row.key = input.Text(kMaxKeyBytes);
        // With three known types there are 24 choices: 0 to 20 pick a known type by remainder (20
        // gives index 2), and 21 to 23 give free text, one in eight.
        const std::size_t typeChoice = input.Choice(knownTypes.size() * kFreeTypeOdds);
        row.type = typeChoice < knownTypes.size() * (kFreeTypeOdds - 1)
                       ? std::string(knownTypes[typeChoice % knownTypes.size()])
                       : input.Text(kMaxTypeBytes);
        row.storage = static_cast<StoreRow::Storage>(input.Choice(5));
        switch (row.storage) {
            case StoreRow::Storage::Integer:
                row.integer = input.Int64();
                break;
            case StoreRow::Storage::Real:
                row.real = input.Double();
                break;
            case StoreRow::Storage::Text:
            case StoreRow::Storage::Blob:
                // Rest leaves nothing for a later draw, so it is kept for the last row; earlier
                // rows stop at kMaxValueBytes.
                row.bytes = last ? std::string(input.Rest()) : input.Text(kMaxValueBytes);
                break;
            case StoreRow::Storage::Null:
                break;
        }
    }
    return rows;
}

void StoreRows::Plant(const std::filesystem::path& file, std::string_view table,
                      const std::vector<StoreRow>& rows) {
    sqlite3* database = nullptr;
    Check(sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READWRITE, nullptr), database);
    // The transaction begun here runs until the COMMIT below, so the delete and the inserts take
    // effect together.
    const std::string clear = fmt::format("BEGIN; DELETE FROM {};", table);
    Check(sqlite3_exec(database, clear.c_str(), nullptr, nullptr, nullptr), database);
    const std::string insert =
        fmt::format("INSERT OR REPLACE INTO {}(key, type, value) VALUES(?1, ?2, ?3)", table);
    sqlite3_stmt* statement = nullptr;
    Check(sqlite3_prepare_v2(database, insert.c_str(), -1, &statement, nullptr), database);
    for (const StoreRow& row : rows) {
        // A stepped statement must be reset before it takes new bindings. Reset keeps the old
        // ones, so each storage class, Null included, binds parameter 3 again.
        sqlite3_reset(statement);
        sqlite3_bind_text(statement, 1, row.key.data(), static_cast<int>(row.key.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 2, row.type.data(), static_cast<int>(row.type.size()),
                          SQLITE_TRANSIENT);
        switch (row.storage) {
            case StoreRow::Storage::Integer:
                sqlite3_bind_int64(statement, 3, row.integer);
                break;
            case StoreRow::Storage::Real:
                sqlite3_bind_double(statement, 3, row.real);
                break;
            case StoreRow::Storage::Text:
                sqlite3_bind_text(statement, 3, row.bytes.data(),
                                  static_cast<int>(row.bytes.size()), SQLITE_TRANSIENT);
                break;
            case StoreRow::Storage::Blob:
                // An empty string's data() is not null, so an empty value binds as a zero-length
                // blob, not as NULL.
                sqlite3_bind_blob(statement, 3, row.bytes.data(),
                                  static_cast<int>(row.bytes.size()), SQLITE_TRANSIENT);
                break;
            case StoreRow::Storage::Null:
                sqlite3_bind_null(statement, 3);
                break;
        }
        Check(sqlite3_step(statement), database);
    }
    // sqlite3_close refuses a connection that still has an unfinalized statement.
    sqlite3_finalize(statement);
    Check(sqlite3_exec(database, "COMMIT;", nullptr, nullptr, nullptr), database);
    sqlite3_close(database);
}

}  // namespace fuzz
