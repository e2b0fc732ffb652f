#include "platform/engine/store/SqliteStoreFile.h"

#include <array>
#include <chrono>
#include <ctime>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>
#include <sqlite3.h>

#include "platform/engine/store/SqliteStoreBackup.h"
#include "platform/engine/store/SqliteWal.h"
#include "platform/engine/store/StoreHealth.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// SQLite's companions of a database file; a stale log left beside a fresh file would
// be replayed into it, so they always move with the file.
constexpr std::array<std::string_view, 3> kCompanionSuffixes{"-wal", "-shm", "-journal"};
constexpr std::string_view kWalSuffix = "-wal";
// The companions SQLite opens as files; anything else in their place stops it.
constexpr std::array<std::string_view, 2> kOpenedCompanions{"-wal", "-shm"};

// Enough attempts to find a free name even when a file is moved aside many times
// within one second (each attempt adds a counter to the timestamped name).
constexpr int kMaxAsideNames = 1000;

// Extended result codes keep the primary code in their low byte.
constexpr int kPrimaryCodeMask = 0xff;

// Room for "20240501T123000Z" and its terminator, with some to spare.
constexpr std::size_t kStampCapacity = 32;

// The database header: a 16-byte magic text, then the page size at offset 16 as a
// big-endian 16-bit number in which 1 stands for 65536.
constexpr std::string_view kDatabaseMagic{"SQLite format 3\0", 16};
constexpr std::size_t kPageSizeOffset = 16;
constexpr std::uint32_t kLargestPageSize = 65536;
constexpr unsigned kBitsPerByte = 8;

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += std::string(suffix);
    return result;
}

std::tm Utc(std::time_t when) {
    std::tm utc{};
    gmtime_r(&when, &utc);
    return utc;
}

std::string UtcStamp() {
    const std::tm utc = Utc(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()));
    std::array<char, kStampCapacity> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &utc);
    return std::string(text.data(), length);
}

std::uintmax_t SizeOf(const fs::path& path) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    return error ? 0 : size;
}

bool IsFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool IsThere(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// A free name beside `path` for a copy kept for recovery: "<stem>.damaged-<stamp><ext>".
std::optional<fs::path> AsideName(const fs::path& path) {
    const std::string base = path.stem().string() + ".damaged-" + UtcStamp();
    for (int attempt = 0; attempt < kMaxAsideNames; ++attempt) {
        const std::string counter = attempt == 0 ? "" : fmt::format("-{}", attempt);
        fs::path candidate = path.parent_path() / (base + counter + path.extension().string());
        bool taken = IsThere(candidate);
        for (std::string_view suffix : kCompanionSuffixes) {
            taken = taken || IsThere(WithSuffix(candidate, suffix));
        }
        if (!taken) {
            return candidate;
        }
    }
    return std::nullopt;
}

// False when the header names a page size the file's length is not a multiple of,
// which is what a cut-off copy or a lost write at the end leaves.
bool WholePages(const fs::path& path, std::uintmax_t size) {
    std::ifstream in(path, std::ios::binary);
    std::array<char, kDatabaseMagic.size() + 2> header{};
    if (!in.read(header.data(), static_cast<std::streamsize>(header.size()))) {
        return true;  // too short for a header: SQLite itself says it is no database
    }
    if (std::string_view(header.data(), kDatabaseMagic.size()) != kDatabaseMagic) {
        return true;
    }
    const auto high = static_cast<unsigned char>(header[kPageSizeOffset]);
    const auto low = static_cast<unsigned char>(header[kPageSizeOffset + 1]);
    std::uint32_t pageSize = (std::uint32_t{high} << kBitsPerByte) | low;
    if (pageSize == 1) {
        pageSize = kLargestPageSize;
    }
    return pageSize == 0 || size % pageSize == 0;
}

std::string BackupTime(std::int64_t seconds) {
    const std::tm utc = Utc(static_cast<std::time_t>(seconds));
    std::array<char, kStampCapacity> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M UTC", &utc);
    return std::string(text.data(), length);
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

// One opening of a store's file: what it finds wrong and what it does about it are
// told to the player together, in one line, once the store is usable again.
class Opening {
  public:
    Opening(const fs::path& storeFile, const SqliteStoreSchema& storeSchema)
        : path(storeFile), schema(storeSchema) {}

    std::unique_ptr<SqliteDatabase> Run();
    std::unique_ptr<SqliteDatabase> ReplaceDamaged(std::string_view reason);

  private:
    struct Opened {
        std::unique_ptr<SqliteDatabase> database;
        StoreInspection inspection;
    };

    void Note(std::string part, StoreProblem kind) {
        parts.push_back(std::move(part));
        problem = kind;
    }
    std::unique_ptr<SqliteDatabase> Tell(std::unique_ptr<SqliteDatabase> database);

    bool MoveOddCompanionsAside();
    // Copies the file and its log aside as found, and notes the damage.
    bool KeepCopy(std::string_view logDamage);
    Opened OpenExisting();
    std::unique_ptr<SqliteDatabase> FinishHealthy(Opened opened);
    std::unique_ptr<SqliteDatabase> MoveAsideAndReplace(std::string_view why, bool damaged);
    std::unique_ptr<SqliteDatabase> RestoreOrCreate(bool lossToTell);
    std::unique_ptr<SqliteDatabase> CreateFresh();
    std::unique_ptr<SqliteDatabase> InMemory(std::string_view why);

    const fs::path& path;
    const SqliteStoreSchema& schema;
    std::vector<std::string> parts;
    StoreProblem problem = StoreProblem::Recovered;
    // Once what reads of a damaged log is in the file, the damage is gone from disk and
    // is not found again by the next start.
    bool foldLogAtOnce = false;
};

std::unique_ptr<SqliteDatabase> Opening::Tell(std::unique_ptr<SqliteDatabase> database) {
    if (!parts.empty()) {
        std::string line = fmt::format("{}: {}", schema.label, parts.front());
        for (std::size_t i = 1; i < parts.size(); ++i) {
            line += "; " + parts[i];
        }
        StoreHealth::Report(schema.label, problem, line);
        parts.clear();
    }
    return database;
}

// A folder (or anything but a file) where SQLite keeps its log stops every opening;
// it holds nothing of the store's, so it alone is moved out of the way.
bool Opening::MoveOddCompanionsAside() {
    for (std::string_view suffix : kOpenedCompanions) {
        const fs::path companion = WithSuffix(path, suffix);
        if (!IsThere(companion) || IsFile(companion)) {
            continue;
        }
        const std::optional<fs::path> aside = AsideName(path);
        std::error_code error;
        if (aside) {
            fs::rename(companion, WithSuffix(*aside, suffix), error);
        }
        if (!aside || error) {
            return false;
        }
        Note(fmt::format("{} was not a file; moved it to {}", companion.string(),
                         WithSuffix(*aside, suffix).string()),
             StoreProblem::Recovered);
    }
    return true;
}

bool Opening::KeepCopy(std::string_view logDamage) {
    const std::optional<fs::path> copy = AsideName(path);
    if (!copy) {
        return false;
    }
    std::error_code error;
    fs::copy_file(path, *copy, error);
    const fs::path wal = WithSuffix(path, kWalSuffix);
    if (!error && IsFile(wal)) {
        fs::copy_file(wal, WithSuffix(*copy, kWalSuffix), error);
    }
    if (error) {
        return false;
    }
    Note(fmt::format("{} is damaged ({}); kept a copy of it and its log as {} and kept every "
                     "change up to the damage",
                     path.string(), logDamage, copy->string()),
         StoreProblem::Recovered);
    foldLogAtOnce = true;
    return true;
}

Opening::Opened Opening::OpenExisting() {
    SqliteResult<std::unique_ptr<SqliteDatabase>> opened =
        SqliteDatabase::Open(path, SqliteOpenMode::ReadWrite);
    if (!opened) {
        const SqliteError& error = opened.Error();
        return {nullptr, SqliteStoreFile::IsDamage(error)
                             ? StoreInspection{StoreDamaged{error.message}}
                             : StoreInspection{StoreUnusable{error}}};
    }
    std::unique_ptr<SqliteDatabase> database = std::move(opened.Value());
    // Until it has passed, closing must not fold a log into the file.
    database->SetCheckpointOnClose(false);
    StoreInspection inspection = schema.Inspect(*database);
    return {std::move(database), std::move(inspection)};
}

std::unique_ptr<SqliteDatabase> Opening::Run() {
    if (!MoveOddCompanionsAside()) {
        return InMemory("its log is not a file and cannot be moved aside");
    }
    const fs::path wal = WithSuffix(path, kWalSuffix);
    if (!IsThere(path)) {
        if (SizeOf(wal) > 0) {
            return MoveAsideAndReplace(
                fmt::format("it is missing beside a log of {} bytes", SizeOf(wal)), true);
        }
        return RestoreOrCreate(false);
    }
    if (!IsFile(path)) {
        return MoveAsideAndReplace("it is not a file", true);
    }
    const std::uintmax_t size = SizeOf(path);
    // SQLite would delete such a log as soon as it opened the empty file.
    if (size == 0 && SizeOf(wal) > 0) {
        return MoveAsideAndReplace(fmt::format("it is empty beside a log of {} bytes", SizeOf(wal)),
                                   true);
    }
    if (!WholePages(path, size)) {
        return MoveAsideAndReplace(fmt::format("it is {} bytes, not a whole number of pages", size),
                                   true);
    }
    // Read before SQLite opens the file: its first connection takes a damaged log for
    // a shorter one, and its next write overwrites what did not read.
    const std::optional<std::string> logDamage = SqliteWal::FindDamage(path);
    Opened opened = OpenExisting();
    if (const auto* damaged = std::get_if<StoreDamaged>(&opened.inspection)) {
        const std::string reason = damaged->reason;
        opened.database.reset();
        return MoveAsideAndReplace(reason, true);
    }
    if (const auto* unusable = std::get_if<StoreUnusable>(&opened.inspection)) {
        const std::string reason = unusable->error.message;
        opened.database.reset();
        return InMemory(reason);
    }
    if (logDamage && !KeepCopy(*logDamage)) {
        opened.database.reset();
        return MoveAsideAndReplace(*logDamage, true);
    }
    return FinishHealthy(std::move(opened));
}

std::unique_ptr<SqliteDatabase> Opening::FinishHealthy(Opened opened) {
    std::unique_ptr<SqliteDatabase> database = std::move(opened.database);
    const bool empty = std::get<StoreHealthy>(opened.inspection).empty;
    SqliteResult<std::int64_t> serial =
        empty ? SqliteResult<std::int64_t>(0) : SqliteStoreBackup::SerialOf(*database);
    if (!serial) {
        database.reset();
        return InMemory(serial.Error().message);
    }
    const SqliteBackupState backup = SqliteStoreBackup::Read(path, schema);
    const auto* info = std::get_if<SqliteBackupInfo>(&backup);
    if (info != nullptr && info->serial > serial.Value()) {
        // The backup was taken after changes this file no longer holds.
        database.reset();
        return MoveAsideAndReplace(empty ? "it is empty" : "it holds older entries than its backup",
                                   false);
    }
    database->SetCheckpointOnClose(true);
    SqliteStatus status = Configure(*database, false);
    if (status && empty) {
        status = schema.CreateLayout(*database);
    }
    if (!status) {
        database->SetCheckpointOnClose(false);
        database.reset();
        if (SqliteStoreFile::IsDamage(status.Error())) {
            return MoveAsideAndReplace(status.Error().message, true);
        }
        return InMemory(status.Error().message);
    }
    if (foldLogAtOnce) {
        static_cast<void>(database->Checkpoint());
    }
    return Tell(std::move(database));
}

std::unique_ptr<SqliteDatabase> Opening::MoveAsideAndReplace(std::string_view why, bool damaged) {
    const std::optional<fs::path> aside = SqliteStoreFile::MoveAside(path);
    if (!aside) {
        return InMemory(fmt::format("{} and it cannot be moved aside", why));
    }
    Note(fmt::format("{} {} ({}); moved it to {}", path.string(),
                     damaged ? "is damaged" : "holds less than its backup", why, aside->string()),
         StoreProblem::StartedAfresh);
    return RestoreOrCreate(true);
}

std::unique_ptr<SqliteDatabase> Opening::RestoreOrCreate(bool lossToTell) {
    const fs::path backupFile = SqliteStoreBackup::PathOf(path);
    const SqliteBackupState backup = SqliteStoreBackup::Read(path, schema);
    if (const auto* info = std::get_if<SqliteBackupInfo>(&backup)) {
        std::string error;
        if (SqliteStoreBackup::RestoreInto(path, error)) {
            Opened opened = OpenExisting();
            if (std::holds_alternative<StoreHealthy>(opened.inspection)) {
                Note(fmt::format("{}restored the {} entries backed up at {} from {}",
                                 lossToTell ? "" : path.string() + " was missing; ", info->entries,
                                 BackupTime(info->backedUpAt), backupFile.string()),
                     StoreProblem::RestoredFromBackup);
                opened.database->SetCheckpointOnClose(true);
                if (Configure(*opened.database, false)) {
                    return Tell(std::move(opened.database));
                }
            }
            opened.database.reset();
            error = "the copy does not open";
            static_cast<void>(SqliteStoreFile::MoveAside(path));
        }
        Note(fmt::format("could not restore its backup {} ({})", backupFile.string(), error),
             StoreProblem::StartedAfresh);
    } else if (const auto* unusable = std::get_if<UnusableBackup>(&backup)) {
        if (lossToTell) {
            Note(fmt::format("its backup {} cannot be used either ({})", backupFile.string(),
                             unusable->reason),
                 StoreProblem::StartedAfresh);
        }
    }
    std::unique_ptr<SqliteDatabase> database = CreateFresh();
    if (database != nullptr && !database->Path().empty() && lossToTell) {
        Note("started a fresh store", StoreProblem::StartedAfresh);
    }
    return Tell(std::move(database));
}

std::unique_ptr<SqliteDatabase> Opening::CreateFresh() {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (error) {
        return InMemory(error.message());
    }
    SqliteResult<std::unique_ptr<SqliteDatabase>> opened =
        SqliteDatabase::Open(path, SqliteOpenMode::ReadWriteCreate);
    if (!opened) {
        return InMemory(opened.Error().message);
    }
    std::unique_ptr<SqliteDatabase> database = std::move(opened.Value());
    SqliteStatus status = Configure(*database, false);
    if (status) {
        status = schema.CreateLayout(*database);
    }
    if (!status) {
        database.reset();
        return InMemory(status.Error().message);
    }
    return database;
}

// The session goes on with what can still be read, so the player plays with their own
// progress even where none of it can be kept.
std::unique_ptr<SqliteDatabase> Opening::InMemory(std::string_view why) {
    std::unique_ptr<SqliteDatabase> database = SqliteStoreFile::OpenInMemory(schema);
    if (database == nullptr) {
        return Tell(nullptr);
    }
    std::string playing = "playing with an empty store in memory";
    const auto fill = [&](const fs::path& source) {
        SqliteResult<std::unique_ptr<SqliteDatabase>> snapshot =
            SqliteDatabase::OpenSnapshot(source);
        if (!snapshot) {
            return false;
        }
        const StoreInspection inspection = schema.Inspect(*snapshot.Value());
        const auto* healthy = std::get_if<StoreHealthy>(&inspection);
        return healthy != nullptr && !healthy->empty && snapshot.Value()->CopyInto(*database).Ok();
    };
    if (IsFile(path) && fill(path)) {
        playing = "playing from its entries in memory";
    } else if (const SqliteBackupState backup = SqliteStoreBackup::Read(path, schema);
               std::holds_alternative<SqliteBackupInfo>(backup) &&
               fill(SqliteStoreBackup::PathOf(path))) {
        playing = fmt::format("playing from its backup of {} in memory",
                              BackupTime(std::get<SqliteBackupInfo>(backup).backedUpAt));
    }
    Note(fmt::format("cannot use {} ({}); {}, and nothing will be saved this session",
                     path.string(), why, playing),
         StoreProblem::NotSaving);
    return Tell(std::move(database));
}

std::unique_ptr<SqliteDatabase> Opening::ReplaceDamaged(std::string_view reason) {
    return MoveAsideAndReplace(reason, true);
}

}  // namespace

bool SqliteStoreFile::IsDamage(const SqliteError& error) {
    const int primary = error.code & kPrimaryCodeMask;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

bool SqliteStoreFile::Exists(const std::filesystem::path& path) {
    return IsThere(path) || IsThere(SqliteStoreBackup::PathOf(path));
}

std::optional<std::filesystem::path> SqliteStoreFile::MoveAside(const std::filesystem::path& path) {
    const std::optional<fs::path> target = AsideName(path);
    if (!target) {
        return std::nullopt;
    }
    std::error_code error;
    // A log left without its file still moves, so it is never replayed into another.
    if (IsThere(path)) {
        fs::rename(path, *target, error);
        if (error) {
            return std::nullopt;
        }
    }
    for (std::string_view suffix : kCompanionSuffixes) {
        const fs::path companion = WithSuffix(path, suffix);
        if (!IsThere(companion)) {
            continue;
        }
        fs::rename(companion, WithSuffix(*target, suffix), error);
        if (error) {
            return std::nullopt;
        }
    }
    return target;
}

std::unique_ptr<SqliteDatabase> SqliteStoreFile::OpenInMemory(const SqliteStoreSchema& schema) {
    SqliteResult<std::unique_ptr<SqliteDatabase>> opened = SqliteDatabase::OpenInMemory();
    if (!opened) {
        StoreHealth::Report(schema.label, StoreProblem::NotSaving,
                            fmt::format("{}: cannot make an in-memory database ({})", schema.label,
                                        opened.Error().message));
        return nullptr;
    }
    std::unique_ptr<SqliteDatabase> database = std::move(opened.Value());
    SqliteStatus status = Configure(*database, true);
    if (status) {
        status = schema.CreateLayout(*database);
    }
    if (!status) {
        StoreHealth::Report(schema.label, StoreProblem::NotSaving,
                            fmt::format("{}: cannot prepare an in-memory database ({})",
                                        schema.label, status.Error().message));
        return nullptr;
    }
    return database;
}

std::unique_ptr<SqliteDatabase> SqliteStoreFile::Open(const std::filesystem::path& path,
                                                      const SqliteStoreSchema& schema) {
    return Opening(path, schema).Run();
}

std::unique_ptr<SqliteDatabase> SqliteStoreFile::ReplaceDamaged(
    std::unique_ptr<SqliteDatabase> database, const SqliteStoreSchema& schema,
    std::string_view reason) {
    if (database == nullptr || database->Path().empty()) {
        StoreHealth::Report(schema.label, StoreProblem::StartedAfresh,
                            fmt::format("{}: in-memory store failed ({}); starting it again empty",
                                        schema.label, reason));
        database.reset();
        return OpenInMemory(schema);
    }
    const std::filesystem::path path = database->Path();
    database->SetCheckpointOnClose(false);
    database.reset();
    return Opening(path, schema).ReplaceDamaged(reason);
}

}  // namespace engine
