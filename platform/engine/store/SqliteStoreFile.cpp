#include "platform/engine/store/SqliteStoreFile.h"

#include <array>
#include <chrono>
#include <ctime>
#include <system_error>
#include <utility>
#include <variant>

#include <sqlite3.h>

#include "platform/engine/Log.h"

namespace engine {
namespace {

// SQLite's companions of a database file; a stale log left beside a fresh file would
// be replayed into it, so they always move with the file.
constexpr std::array<std::string_view, 3> kCompanionSuffixes{"-wal", "-shm", "-journal"};

// Enough attempts to find a free name even when a file is moved aside many times
// within one second (each attempt adds a counter to the timestamped name).
constexpr int kMaxAsideNames = 1000;

// Extended result codes keep the primary code in their low byte.
constexpr int kPrimaryCodeMask = 0xff;

// Room for "20240501T123000Z" and its terminator, with some to spare.
constexpr std::size_t kStampCapacity = 32;

struct Healthy {
    bool empty = false;  // a database with nothing in it yet: the layout is written
};
struct Damaged {
    std::string reason;
};
struct Unusable {
    SqliteError error;
};
using Inspection = std::variant<Healthy, Damaged, Unusable>;

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::array<char, kStampCapacity> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &utc);
    return std::string(text.data(), length);
}

Inspection FromError(const SqliteError& error) {
    if (SqliteStoreFile::IsDamage(error)) {
        return Damaged{error.message};
    }
    return Unusable{error};
}

// Reads only: nothing is written to a file before it has passed.
Inspection Inspect(SqliteDatabase& database, const SqliteStoreSchema& schema) {
    SqliteResult<std::string> check = database.QueryText("PRAGMA quick_check");
    if (!check) {
        return FromError(check.Error());
    }
    if (check.Value() != "ok") {
        return Damaged{"quick_check: " + check.Value()};
    }
    SqliteResult<std::int64_t> application = database.QueryInt("PRAGMA application_id");
    SqliteResult<std::int64_t> version = database.QueryInt("PRAGMA user_version");
    SqliteResult<std::int64_t> objects = database.QueryInt("SELECT count(*) FROM sqlite_schema");
    for (const SqliteResult<std::int64_t>* result : {&application, &version, &objects}) {
        if (!*result) {
            return FromError(result->Error());
        }
    }
    if (application.Value() == 0 && version.Value() == 0 && objects.Value() == 0) {
        return Healthy{true};
    }
    if (application.Value() != schema.applicationId) {
        return Damaged{
            fmt::format("not a {} (application id {})", schema.label, application.Value())};
    }
    if (version.Value() != schema.version) {
        return Damaged{
            fmt::format("layout version {}, this build reads {}", version.Value(), schema.version)};
    }
    SqliteResult<std::string> columns = database.QueryText(
        fmt::format("SELECT group_concat(name, ',') FROM pragma_table_info('{}')", schema.table));
    if (!columns) {
        return FromError(columns.Error());
    }
    if (columns.Value() != schema.columns) {
        return Damaged{fmt::format("table '{}' has columns '{}'", schema.table, columns.Value())};
    }
    return Healthy{false};
}

SqliteStatus Configure(SqliteDatabase& database, bool inMemory) {
    if (!inMemory) {
        SqliteResult<std::string> mode = database.QueryText("PRAGMA journal_mode=WAL");
        if (!mode) {
            return mode.Error();
        }
        if (mode.Value() != "wal") {
            return SqliteError{SQLITE_ERROR, "journal mode stayed " + mode.Value()};
        }
    }
    return database.Execute("PRAGMA synchronous=NORMAL");
}

// One transaction, so a process killed half-way leaves an empty database, never a
// table without its marks (which the next start would take for a foreign file).
SqliteStatus CreateLayout(SqliteDatabase& database, const SqliteStoreSchema& schema) {
    const std::string sql = fmt::format(
        "BEGIN IMMEDIATE; {}; PRAGMA application_id={}; PRAGMA user_version={}; COMMIT;",
        schema.createSql, schema.applicationId, schema.version);
    SqliteStatus status = database.Execute(sql);
    if (!status) {
        static_cast<void>(database.Execute("ROLLBACK"));
    }
    return status;
}

std::unique_ptr<SqliteDatabase> InMemoryAfter(const std::filesystem::path& path,
                                              const SqliteStoreSchema& schema,
                                              std::string_view why) {
    Log::Error("{}: cannot use {} ({}); keeping its entries in memory for this run", schema.label,
               path.string(), why);
    return SqliteStoreFile::OpenInMemory(schema);
}

std::unique_ptr<SqliteDatabase> CreateFresh(const std::filesystem::path& path,
                                            const SqliteStoreSchema& schema) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        return InMemoryAfter(path, schema, error.message());
    }
    SqliteResult<std::unique_ptr<SqliteDatabase>> opened =
        SqliteDatabase::Open(path, SqliteOpenMode::ReadWriteCreate);
    if (!opened) {
        return InMemoryAfter(path, schema, opened.Error().message);
    }
    std::unique_ptr<SqliteDatabase> database = std::move(opened.Value());
    SqliteStatus status = Configure(*database, false);
    if (status) {
        status = CreateLayout(*database, schema);
    }
    if (!status) {
        return InMemoryAfter(path, schema, status.Error().message);
    }
    return database;
}

std::unique_ptr<SqliteDatabase> MoveAsideAndCreate(const std::filesystem::path& path,
                                                   const SqliteStoreSchema& schema,
                                                   std::string_view reason) {
    std::optional<std::filesystem::path> aside = SqliteStoreFile::MoveAside(path);
    if (!aside) {
        return InMemoryAfter(path, schema,
                             fmt::format("damaged ({}) and cannot be moved aside", reason));
    }
    Log::Error("{}: {} is damaged ({}); moved it to {} and started a fresh store", schema.label,
               path.string(), reason, aside->string());
    return CreateFresh(path, schema);
}

}  // namespace

bool SqliteStoreFile::IsDamage(const SqliteError& error) {
    const int primary = error.code & kPrimaryCodeMask;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::optional<std::filesystem::path> SqliteStoreFile::MoveAside(const std::filesystem::path& path) {
    const std::string base = path.stem().string() + ".damaged-" + UtcStamp();
    std::filesystem::path target;
    for (int attempt = 0; attempt < kMaxAsideNames; ++attempt) {
        const std::string counter = attempt == 0 ? "" : fmt::format("-{}", attempt);
        std::filesystem::path candidate =
            path.parent_path() / (base + counter + path.extension().string());
        std::error_code error;
        if (!std::filesystem::exists(candidate, error) && !error) {
            target = std::move(candidate);
            break;
        }
    }
    if (target.empty()) {
        return std::nullopt;
    }
    std::error_code error;
    std::filesystem::rename(path, target, error);
    if (error) {
        return std::nullopt;
    }
    for (std::string_view suffix : kCompanionSuffixes) {
        const std::filesystem::path companion = WithSuffix(path, suffix);
        if (!std::filesystem::exists(companion, error)) {
            continue;
        }
        std::filesystem::rename(companion, WithSuffix(target, suffix), error);
        if (error) {
            return std::nullopt;
        }
    }
    return target;
}

std::unique_ptr<SqliteDatabase> SqliteStoreFile::OpenInMemory(const SqliteStoreSchema& schema) {
    SqliteResult<std::unique_ptr<SqliteDatabase>> opened = SqliteDatabase::OpenInMemory();
    if (!opened) {
        Log::Error("{}: cannot make an in-memory database ({})", schema.label,
                   opened.Error().message);
        return nullptr;
    }
    std::unique_ptr<SqliteDatabase> database = std::move(opened.Value());
    SqliteStatus status = Configure(*database, true);
    if (status) {
        status = CreateLayout(*database, schema);
    }
    if (!status) {
        Log::Error("{}: cannot prepare an in-memory database ({})", schema.label,
                   status.Error().message);
        return nullptr;
    }
    return database;
}

std::unique_ptr<SqliteDatabase> SqliteStoreFile::Open(const std::filesystem::path& path,
                                                      const SqliteStoreSchema& schema) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return CreateFresh(path, schema);
    }
    SqliteResult<std::unique_ptr<SqliteDatabase>> opened =
        SqliteDatabase::Open(path, SqliteOpenMode::ReadWrite);
    if (!opened) {
        if (IsDamage(opened.Error())) {
            return MoveAsideAndCreate(path, schema, opened.Error().message);
        }
        return InMemoryAfter(path, schema, opened.Error().message);
    }
    std::unique_ptr<SqliteDatabase> database = std::move(opened.Value());
    database->SetCheckpointOnClose(false);
    const Inspection inspection = Inspect(*database, schema);
    if (const auto* damaged = std::get_if<Damaged>(&inspection)) {
        database.reset();
        return MoveAsideAndCreate(path, schema, damaged->reason);
    }
    if (const auto* unusable = std::get_if<Unusable>(&inspection)) {
        database.reset();
        return InMemoryAfter(path, schema, unusable->error.message);
    }
    database->SetCheckpointOnClose(true);
    SqliteStatus status = Configure(*database, false);
    if (status && std::get<Healthy>(inspection).empty) {
        status = CreateLayout(*database, schema);
    }
    if (!status) {
        database->SetCheckpointOnClose(false);
        database.reset();
        if (IsDamage(status.Error())) {
            return MoveAsideAndCreate(path, schema, status.Error().message);
        }
        return InMemoryAfter(path, schema, status.Error().message);
    }
    return database;
}

std::unique_ptr<SqliteDatabase> SqliteStoreFile::ReplaceDamaged(
    std::unique_ptr<SqliteDatabase> database, const SqliteStoreSchema& schema,
    std::string_view reason) {
    if (database == nullptr || database->Path().empty()) {
        Log::Error("{}: in-memory store failed ({}); starting it again empty", schema.label,
                   reason);
        database.reset();
        return OpenInMemory(schema);
    }
    const std::filesystem::path path = database->Path();
    database->SetCheckpointOnClose(false);
    database.reset();
    return MoveAsideAndCreate(path, schema, reason);
}

}  // namespace engine
