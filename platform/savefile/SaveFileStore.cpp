/*
 * Keeps typed values as rows of a SQLite table, one per key, each with the name of its type.
 * Saving turns a value into a column through its Codec and ends in Write; loading goes through
 * Read and accepts a column only if the stored type name fits. EnsureOpen opens the connection and
 * its three prepared statements on demand, and Failed replaces them when the file is damaged. A
 * batch is one SQL transaction plus a failure flag: once the flag is set, EndBatch rolls back
 * instead of committing. One recursive mutex guards this state, since the methods call one another
 * while holding it.
 */
#include "platform/savefile/SaveFileStore.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/store/SqliteStoreBackup.h"
#include "platform/engine/store/SqliteStoreFile.h"
#include "platform/engine/store/SqliteStoreMarks.h"
#include "platform/engine/store/StoreHealth.h"
#include "platform/savefile/Writer.h"

namespace savefile {
namespace {

using engine::Log;
using engine::SqliteError;
using engine::SqliteResult;
using engine::SqliteStatement;
using engine::SqliteStatus;
using engine::SqliteStoreFile;
using engine::SqliteType;

constexpr std::string_view kLabel = SaveFileStore::kLabel;
// The mark of the last batch the file holds.
constexpr std::string_view kBatchMark = "batch";
constexpr std::string_view kArrayPrefix = "array:";

// "PLSV" in the file header: marks a file as this store's.
constexpr std::int32_t kApplicationId = 0x504C5356;
// Raised whenever the table's layout changes: a file of another layout is moved aside,
// never misread.
constexpr std::int32_t kLayoutVersion = 1;

const engine::SqliteStoreSchema kSchema{
    kLabel,
    kApplicationId,
    kLayoutVersion,
    "entries",
    "key,type,value",
    // No declared type on `value`: the column keeps each value's own storage class.
    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID",
};

// Goes by the value's own storage class, not by the entry's type name; matching the two is left to
// the Codec. A blob is read as text, and NULL becomes the empty alternative.
Column ReadColumn(const SqliteStatement& row, int column) {
    switch (row.ColumnType(column)) {
        case SqliteType::Integer:
            return row.ColumnInt64(column);
        case SqliteType::Real:
            return row.ColumnDouble(column);
        case SqliteType::Text:
        case SqliteType::Blob:
            return row.ColumnText(column);
        case SqliteType::Null:
            break;
    }
    return std::monostate{};
}

SqliteStatus BindColumn(SqliteStatement& statement, int index, const Column& column) {
    return std::visit(
        [&](const auto& held) -> SqliteStatus {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, std::monostate>) {
                return statement.BindNull(index);
            } else if constexpr (std::is_same_v<Held, std::int64_t>) {
                return statement.BindInt64(index, held);
            } else if constexpr (std::is_same_v<Held, double>) {
                return statement.BindDouble(index, held);
            } else {
                return statement.BindText(index, held);
            }
        },
        column);
}

template <typename E>
bool SaveUniform(SaveFileStore& store, std::string_view key, const std::vector<Value>& values) {
    std::vector<E> typed;
    typed.reserve(values.size());
    for (const Value& value : values) {
        // std::get throws when the value holds another type, so callers pass only lists whose
        // values are all of type E, as SaveValues checks.
        typed.push_back(std::get<E>(value));
    }
    return store.Save(key, typed);
}

template <typename E>
std::optional<std::vector<Value>> LoadBoxed(SaveFileStore& store, std::string_view key) {
    std::optional<std::vector<E>> typed = store.Load<std::vector<E>>(key);
    if (!typed) {
        return std::nullopt;
    }
    std::vector<Value> values;
    values.reserve(typed->size());
    for (auto&& value : *typed) {
        // The cast matters for bool: a vector of bool hands out proxy objects, which must become a
        // real bool before they go into a Value.
        values.emplace_back(static_cast<E>(value));
    }
    return values;
}

}  // namespace

SaveFileStore::SaveFileStore(std::filesystem::path saveFolder, bool memoryOnly)
    : folder(std::move(saveFolder)), inMemory(memoryOnly) {}

SaveFileStore::~SaveFileStore() {
    CloseDatabase();
}

std::unique_ptr<SaveFileStore> SaveFileStore::Open(std::filesystem::path folder) {
    return std::unique_ptr<SaveFileStore>(new SaveFileStore(std::move(folder), false));
}

std::unique_ptr<SaveFileStore> SaveFileStore::OpenInMemory() {
    return std::unique_ptr<SaveFileStore>(new SaveFileStore({}, true));
}

void SaveFileStore::CloseDatabase() {
    // Statements go before the connection, because SQLite does not fully close a connection that
    // still has prepared statements.
    upsert = {};
    select = {};
    remove = {};
    database.reset();
}

// Takes over a freshly opened connection, or none when opening failed. Afterwards either all three
// statements are ready or the store is closed with `database` null, so the other methods only need
// to test `database`. A later call to EnsureOpen then tries again.
void SaveFileStore::Adopt(std::unique_ptr<engine::SqliteDatabase> opened) {
    CloseDatabase();
    database = std::move(opened);
    if (database == nullptr) {
        return;
    }
    SqliteResult<SqliteStatement> preparedUpsert = database->Prepare(
        "INSERT INTO entries(key, type, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    SqliteResult<SqliteStatement> preparedSelect =
        database->Prepare("SELECT type, value FROM entries WHERE key = ?1");
    SqliteResult<SqliteStatement> preparedRemove =
        database->Prepare("DELETE FROM entries WHERE key = ?1");
    if (!preparedUpsert || !preparedSelect || !preparedRemove) {
        Log::Error("{}: cannot prepare its statements ({})", kLabel, database->ErrorText());
        CloseDatabase();
        return;
    }
    upsert = std::move(preparedUpsert.Value());
    select = std::move(preparedSelect.Value());
    remove = std::move(preparedRemove.Value());
}

// Answers whether a connection is ready. Readers pass false for `create` and treat a false answer
// as no entries; writers pass true. An in-memory store ignores `create`, as it has no file that a
// read could leave behind.
bool SaveFileStore::EnsureOpen(bool create) {
    if (database != nullptr) {
        return true;
    }
    if (inMemory) {
        Adopt(SqliteStoreFile::OpenInMemory(kSchema));
        return database != nullptr;
    }
    const std::filesystem::path file = folder / kFileName;
    if (!create && !SqliteStoreFile::Exists(file)) {
        return false;
    }
    Adopt(SqliteStoreFile::Open(file, kSchema));
    return database != nullptr;
}

bool SaveFileStore::Failed(const SqliteError& error, std::string_view what, bool writing) {
    if (batchDepth > 0) {
        // Any error inside a batch, a failed read included, makes EndBatch roll the batch back.
        batchFailed = true;
    }
    if (!SqliteStoreFile::IsDamage(error)) {
        if (!writing) {
            Log::Error("{}: could not {} ({})", kLabel, what, error.message);
            return false;
        }
        engine::StoreHealth::Report(
            kLabel, engine::StoreProblem::NotSaving,
            fmt::format("{}: could not {} in {} ({}: is the disk full or the folder read-only?); "
                        "what is not saved is lost, and later failures this session are not told",
                        kLabel, what, (folder / kFileName).string(), error.message));
        return false;
    }
    // The batch's transaction goes with the file; its other writes are lost with it.
    Adopt(SqliteStoreFile::ReplaceDamaged(std::move(database), kSchema, error.message));
    return false;
}

bool SaveFileStore::Write(std::string_view key, std::string_view type, const Column& column) {
    std::scoped_lock lock(mutex);
    // After damage the batch goes on with a new connection that has no transaction, where a write
    // would land at once on its own. Refusing writes once the batch has failed keeps them out of
    // the file.
    if (batchDepth > 0 && batchFailed) {
        return false;
    }
    if (!EnsureOpen(true)) {
        return false;
    }
    upsert.Reset();
    SqliteStatus status = upsert.BindText(1, key);
    if (status) {
        status = upsert.BindText(2, type);
    }
    if (status) {
        status = BindColumn(upsert, 3, column);
    }
    if (status) {
        status = upsert.Run();
    }
    // Reset before Failed(), which may replace the database together with this statement.
    upsert.Reset();
    if (!status) {
        return Failed(status.Error(), fmt::format("write '{}'", key), true);
    }
    changedSinceBackup = true;
    // Recorded only once the row is written, so a write that failed does not enter the journal.
    if (batchDepth > 0 && journaling) {
        batchChanges.Write(key, type, column);
    }
    return true;
}

std::optional<SaveFileStore::Stored> SaveFileStore::Read(std::string_view key) {
    std::scoped_lock lock(mutex);
    if (!EnsureOpen(false)) {
        return std::nullopt;
    }
    select.Reset();
    SqliteStatus bound = select.BindText(1, key);
    if (!bound) {
        Failed(bound.Error(), fmt::format("read '{}'", key), false);
        return std::nullopt;
    }
    SqliteResult<bool> row = select.Step();
    if (!row) {
        select.Reset();
        Failed(row.Error(), fmt::format("read '{}'", key), false);
        return std::nullopt;
    }
    std::optional<Stored> stored;
    if (row.Value()) {
        // Copied out before the reset below, which ends the row. A NULL value still makes a
        // Stored, so Exists() answers true for it.
        stored = Stored{select.ColumnText(0), ReadColumn(select, 1)};
    }
    select.Reset();
    return stored;
}

bool SaveFileStore::Exists(std::string_view key) {
    return Read(key).has_value();
}

std::optional<std::string> SaveFileStore::TypeOf(std::string_view key) {
    std::optional<Stored> stored = Read(key);
    if (!stored) {
        return std::nullopt;
    }
    return std::move(stored->type);
}

void SaveFileStore::Delete(std::string_view key) {
    std::scoped_lock lock(mutex);
    if (!EnsureOpen(false)) {
        return;
    }
    remove.Reset();
    SqliteStatus status = remove.BindText(1, key);
    if (status) {
        status = remove.Run();
    }
    remove.Reset();
    if (!status) {
        Failed(status.Error(), fmt::format("delete '{}'", key), true);
        return;
    }
    changedSinceBackup = true;
    if (batchDepth > 0 && journaling) {
        batchChanges.Delete(key);
    }
}

bool SaveFileStore::DeleteAll() {
    std::scoped_lock lock(mutex);
    // Removing the folder could not be undone by a rollback, so the call is refused, and the batch
    // fails rather than commit without the deletion it asked for.
    if (batchDepth > 0) {
        Log::Error("{}: delete-all inside a batch is ignored", kLabel);
        batchFailed = true;
        return false;
    }
    // Closed first: files that SQLite holds open cannot be removed on Windows, and for an
    // in-memory store dropping the connection is the whole deletion.
    CloseDatabase();
    if (inMemory) {
        return true;
    }
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    if (error) {
        Log::Error("{}: could not delete the save folder {} ({})", kLabel, folder.string(),
                   error.message());
        return false;
    }
    return true;
}

bool SaveFileStore::WriteBatch(const std::function<void(Writer&)>& fill) {
    std::scoped_lock lock(mutex);
    Writer writer(*this);
    // Joining an open batch: the answer says only that nothing has failed so far. The outer batch
    // decides whether the writes land.
    if (batchDepth > 0) {
        fill(writer);
        return !batchFailed;
    }
    if (!BeginBatch(false)) {
        return false;
    }
    try {
        fill(writer);
    } catch (...) {
        RollbackBatch();
        throw;
    }
    return CommitBatch(std::nullopt);
}

bool SaveFileStore::BeginBatch(bool journaled) {
    std::scoped_lock lock(mutex);
    if (batchDepth > 0 || !EnsureOpen(true)) {
        return false;
    }
    // IMMEDIATE takes the write lock now, so a file locked by another connection fails here and
    // not halfway through the writes.
    const SqliteStatus begun = database->Execute("BEGIN IMMEDIATE");
    if (!begun) {
        return Failed(begun.Error(), "start a batch", true);
    }
    // Set only after the transaction is open, so a failed start leaves no batch behind. The depth
    // is only ever 0 or 1. The store's lock is given back on return, so a batch that must keep
    // other threads out needs a lock around it, as SaveFile holds.
    batchDepth = 1;
    batchFailed = false;
    journaling = journaled;
    batchChanges.Clear();
    return true;
}

bool SaveFileStore::EndBatch(bool commit, std::optional<std::int64_t> id) {
    // The batch's state is cleared whatever the outcome, so a new batch can start and an error
    // below is not charged to this one. The journal's text must be fetched before this point.
    batchDepth = 0;
    journaling = false;
    batchChanges.Clear();
    // After damage mid-batch the connection is a fresh one with no transaction open,
    // and the batch's writes before the damage went with the old file.
    const auto rollBack = [this] {
        if (database != nullptr && database->InTransaction()) {
            static_cast<void>(database->Execute("ROLLBACK"));
        }
    };
    if (!commit || batchFailed || database == nullptr) {
        rollBack();
        return false;
    }
    SqliteStatus status;
    if (id) {
        // Written inside the transaction, so the changes and the mark land together or not at all;
        // SaveFile::DeliverPendingJournal relies on that to tell a finished batch from one that
        // was cut off.
        status = engine::SqliteStoreMarks::WriteInt(*database, kBatchMark, *id);
    }
    if (status && database->InTransaction()) {
        status = database->Execute("COMMIT");
    }
    if (!status) {
        // Some errors, such as a full disk, can make SQLite end the transaction by itself, which
        // is why rollBack checks that one is still open.
        rollBack();
        return Failed(status.Error(), "commit a batch", true);
    }
    changedSinceBackup = true;
    return true;
}

bool SaveFileStore::CommitBatch(std::optional<std::int64_t> id) {
    std::scoped_lock lock(mutex);
    return batchDepth > 0 && EndBatch(true, id);
}

void SaveFileStore::RollbackBatch() {
    std::scoped_lock lock(mutex);
    if (batchDepth > 0) {
        static_cast<void>(EndBatch(false, std::nullopt));
    }
}

std::optional<std::string> SaveFileStore::JournalOfBatch() {
    std::scoped_lock lock(mutex);
    if (batchDepth == 0 || batchChanges.Empty()) {
        return std::nullopt;
    }
    return batchChanges.Encode();
}

std::int64_t SaveFileStore::AppliedBatch() {
    std::scoped_lock lock(mutex);
    if (!EnsureOpen(false)) {
        return 0;
    }
    SqliteResult<std::int64_t> id = engine::SqliteStoreMarks::ReadInt(*database, kBatchMark);
    // A mark that cannot be read also counts as 0, so a journal numbered 1 or higher then looks
    // undelivered.
    return id ? id.Value() : 0;
}

// Decodes the whole text before it begins a batch, so text that does not read changes nothing.
// Results of the single writes are not checked: a failure sets batchFailed, and CommitBatch then
// rolls back and answers false. It has to start its own batch, so it also answers false inside an
// open one.
bool SaveFileStore::ApplyJournal(std::int64_t id, std::string_view changes) {
    std::scoped_lock lock(mutex);
    const std::optional<BatchChanges> decoded = BatchChanges::Decode(changes);
    if (!decoded || !BeginBatch(false)) {
        return false;
    }
    for (const auto& [key, written] : decoded->Changes()) {
        if (written) {
            Write(key, written->type, written->column);
        } else {
            Delete(key);
        }
    }
    return CommitBatch(id);
}

void SaveFileStore::Checkpoint() {
    std::scoped_lock lock(mutex);
    // A store that is not open is not opened for this, and SQLite cannot checkpoint from inside
    // the connection's own write transaction.
    if (database == nullptr || inMemory || batchDepth > 0) {
        return;
    }
    SqliteResult<bool> folded = database->Checkpoint();
    if (!folded) {
        Failed(folded.Error(), "fold its log into the file", true);
    }
}

bool SaveFileStore::BackUp() {
    std::scoped_lock lock(mutex);
    if (database == nullptr || database->Path().empty() || batchDepth > 0) {
        return false;
    }
    const SqliteStatus status = engine::SqliteStoreBackup::Write(*database, folder / kFileName);
    if (!status) {
        return Failed(status.Error(), "back up", true);
    }
    changedSinceBackup = false;
    return true;
}

bool SaveFileStore::ChangedSinceBackup() {
    std::scoped_lock lock(mutex);
    // May be true without a lasting change: a write that is later rolled back has set it already.
    return changedSinceBackup;
}

void SaveFileStore::Close() {
    std::scoped_lock lock(mutex);
    if (batchDepth > 0) {
        return;
    }
    // Comes before CloseDatabase(), since a checkpoint does nothing without a connection. An open
    // batch makes Close() return earlier, as closing would lose its transaction.
    Checkpoint();
    CloseDatabase();
}

namespace {

template <typename T>
std::optional<Value> Unboxed(const Column& column) {
    std::optional<T> value = Codec<T>::FromColumn(column);
    if (!value) {
        return std::nullopt;
    }
    return Value{std::move(*value)};
}

// None for a type that is not a scalar, or a value that does not read as its type.
std::optional<Value> ScalarFrom(std::string_view type, const Column& column) {
    if (type == Codec<bool>::TypeName()) {
        return Unboxed<bool>(column);
    }
    if (type == Codec<std::int32_t>::TypeName()) {
        return Unboxed<std::int32_t>(column);
    }
    if (type == Codec<float>::TypeName()) {
        return Unboxed<float>(column);
    }
    if (type == Codec<double>::TypeName()) {
        return Unboxed<double>(column);
    }
    if (type == Codec<DateTime>::TypeName()) {
        return Unboxed<DateTime>(column);
    }
    if (type == Codec<std::string>::TypeName()) {
        return Unboxed<std::string>(column);
    }
    return std::nullopt;
}

// Lets LoadValue tell an entry that is no scalar from a scalar that does not read. The list must
// match ScalarFrom: a type named only here would be reported as unreadable.
bool IsScalarType(std::string_view type) {
    return type == Codec<bool>::TypeName() || type == Codec<std::int32_t>::TypeName() ||
           type == Codec<float>::TypeName() || type == Codec<double>::TypeName() ||
           type == Codec<DateTime>::TypeName() || type == Codec<std::string>::TypeName();
}

}  // namespace

std::optional<Value> SaveFileStore::LoadValue(std::string_view key) {
    std::optional<Stored> stored = Read(key);
    if (!stored) {
        return std::nullopt;
    }
    if (!IsScalarType(stored->type)) {
        Log::Warning("{}: '{}' holds a {}, not a single value; answering none", kLabel, key,
                     stored->type);
        return std::nullopt;
    }
    std::optional<Value> value = ScalarFrom(stored->type, stored->column);
    if (!value) {
        ReportUnreadable(key, stored->type);
    }
    return value;
}

bool SaveFileStore::SaveValues(std::string_view key, const std::vector<Value>& values) {
    // Values all of one type are stored as an array of that type, so that a typed
    // read of the array answers them.
    const bool uniform =
        !values.empty() && std::all_of(values.begin(), values.end(), [&](const Value& value) {
            return value.index() == values.front().index();
        });
    if (!uniform) {
        const std::optional<Column> column = Codec<std::vector<Value>>::ToColumn(values);
        if (!column) {
            ReportUnencodable(key, Codec<std::vector<Value>>::TypeName());
            return false;
        }
        return Write(key, Codec<std::vector<Value>>::TypeName(), *column);
    }
    return std::visit(
        [&](const auto& first) {
            return SaveUniform<std::decay_t<decltype(first)>>(*this, key, values);
        },
        values.front());
}

std::optional<std::vector<Value>> SaveFileStore::LoadValues(std::string_view key) {
    // Held across the look at the type and the read that follows, so another thread cannot change
    // the entry between them.
    std::scoped_lock lock(mutex);
    const std::optional<std::string> type = TypeOf(key);
    if (!type) {
        return std::nullopt;
    }
    // "array:int" gives the element "int". A type without the prefix gives an empty element and
    // falls through to the read of a mixed list, which reports an entry of any other type as a
    // mismatch.
    const std::string_view element = type->starts_with(kArrayPrefix)
                                         ? std::string_view(*type).substr(kArrayPrefix.size())
                                         : std::string_view();
    if (element == Codec<bool>::TypeName()) {
        return LoadBoxed<bool>(*this, key);
    }
    if (element == Codec<std::int32_t>::TypeName()) {
        return LoadBoxed<std::int32_t>(*this, key);
    }
    if (element == Codec<float>::TypeName()) {
        return LoadBoxed<float>(*this, key);
    }
    if (element == Codec<double>::TypeName()) {
        return LoadBoxed<double>(*this, key);
    }
    if (element == Codec<DateTime>::TypeName()) {
        return LoadBoxed<DateTime>(*this, key);
    }
    if (element == Codec<std::string>::TypeName()) {
        return LoadBoxed<std::string>(*this, key);
    }
    std::optional<Stored> stored = Read(key);
    if (!stored) {
        return std::nullopt;
    }
    const std::string wanted = Codec<std::vector<Value>>::TypeName();
    if (stored->type != wanted) {
        ReportMismatch(key, stored->type, wanted);
        return std::nullopt;
    }
    std::optional<std::vector<Value>> values =
        Codec<std::vector<Value>>::FromColumn(stored->column);
    if (!values) {
        ReportUnreadable(key, wanted);
    }
    return values;
}

std::vector<SaveEntry> SaveFileStore::Entries() {
    std::scoped_lock lock(mutex);
    std::vector<SaveEntry> entries;
    if (!EnsureOpen(false)) {
        return entries;
    }
    SqliteResult<SqliteStatement> query =
        database->Prepare("SELECT key, type, value FROM entries ORDER BY key");
    if (!query) {
        Failed(query.Error(), "list its entries", false);
        return entries;
    }
    SqliteStatement& rows = query.Value();
    for (;;) {
        SqliteResult<bool> row = rows.Step();
        if (!row) {
            const SqliteError& error = row.Error();
            // Drops the statement before Failed() may replace the database; `error` belongs to
            // `row` and stays valid. The entries read so far are still returned.
            rows = {};
            Failed(error, "list its entries", false);
            return entries;
        }
        if (!row.Value()) {
            return entries;
        }
        std::string type = rows.ColumnText(1);
        // Columns count from 0, while bound parameters count from 1. The value is made before
        // `type` is moved into the entry.
        nlohmann::json value = ColumnToJson(type, ReadColumn(rows, 2));
        entries.push_back({rows.ColumnText(0), std::move(type), std::move(value)});
    }
}

void SaveFileStore::ReportMismatch(std::string_view key, std::string_view stored,
                                   std::string_view wanted) {
    Log::Warning("{}: '{}' holds a {}, read as a {}; answering the default", kLabel, key, stored,
                 wanted);
}

void SaveFileStore::ReportUnreadable(std::string_view key, std::string_view type) {
    Log::Warning("{}: '{}' does not read as the {} it is stored as; answering the default", kLabel,
                 key, type);
}

void SaveFileStore::ReportUnencodable(std::string_view key, std::string_view type) {
    // Save() gets here without holding the lock, and the batch fields need it.
    std::scoped_lock lock(mutex);
    if (batchDepth > 0) {
        // Encoding fails before Write() is reached, so the batch is failed here; it would
        // otherwise commit without this entry.
        batchFailed = true;
    }
    Log::Error("{}: cannot write '{}' as a {} (text that is not UTF-8); nothing written", kLabel,
               key, type);
}

}  // namespace savefile
