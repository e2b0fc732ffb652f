/*
 * Decides whether a database holds this store's layout, and writes that layout into an empty one.
 * Inspect goes from the file's integrity to its marks and then to the table's columns, and the
 * first check that fails settles the answer. CreateLayout writes the same id and version that
 * Inspect compares, so `createSql`, `columns` and `version` have to change together.
 */
#include "platform/engine/store/SqliteStoreSchema.h"

#include <fmt/format.h>

#include "platform/engine/store/SqliteStoreFile.h"

namespace engine {
namespace {

StoreInspection FromError(const SqliteError& error) {
    if (SqliteStoreFile::IsDamage(error)) {
        return StoreDamaged{error.message};
    }
    return StoreUnusable{error};
}

}  // namespace

StoreInspection SqliteStoreSchema::Inspect(SqliteDatabase& database) const {
    SqliteResult<std::string> check = database.QueryText("PRAGMA quick_check");
    if (!check) {
        return FromError(check.Error());
    }
    if (check.Value() != "ok") {
        return StoreDamaged{"quick_check: " + check.Value()};
    }
    SqliteResult<std::int64_t> application = database.QueryInt("PRAGMA application_id");
    SqliteResult<std::int64_t> layout = database.QueryInt("PRAGMA user_version");
    SqliteResult<std::int64_t> objects = database.QueryInt("SELECT count(*) FROM sqlite_schema");
    // All three results are checked here before any Value() below is read.
    for (const SqliteResult<std::int64_t>* result : {&application, &layout, &objects}) {
        if (!*result) {
            return FromError(result->Error());
        }
    }
    // Only all three zeros together mean a new database. With id 0, version 0 and one table, the
    // file goes on to the id check instead.
    if (application.Value() == 0 && layout.Value() == 0 && objects.Value() == 0) {
        return StoreHealthy{true};
    }
    if (application.Value() != applicationId) {
        return StoreDamaged{
            fmt::format("not a {} (application id {})", label, application.Value())};
    }
    if (layout.Value() != version) {
        return StoreDamaged{
            fmt::format("layout version {}, this build reads {}", layout.Value(), version)};
    }
    SqliteResult<std::string> found = database.QueryText(
        fmt::format("SELECT group_concat(name, ',') FROM pragma_table_info('{}')", table));
    if (!found) {
        return FromError(found.Error());
    }
    // The match is exact, order and commas included: 'a,b' passes for "a,b" but not for "b,a" or
    // "a, b".
    if (found.Value() != columns) {
        return StoreDamaged{fmt::format("table '{}' has columns '{}'", table, found.Value())};
    }
    return StoreHealthy{false};
}

SqliteResult<std::int64_t> SqliteStoreSchema::CountEntries(SqliteDatabase& database) const {
    return database.QueryInt(fmt::format("SELECT count(*) FROM {}", table));
}

SqliteStatus SqliteStoreSchema::CreateLayout(SqliteDatabase& database) const {
    const std::string sql = fmt::format(
        "BEGIN IMMEDIATE; {}; PRAGMA application_id={}; PRAGMA user_version={}; COMMIT;", createSql,
        applicationId, version);
    SqliteStatus status = database.Execute(sql);
    if (!status) {
        // A statement failing midway can leave the transaction open. The rollback's own result is
        // dropped so that the caller gets the first error.
        static_cast<void>(database.Execute("ROLLBACK"));
    }
    return status;
}

}  // namespace engine
