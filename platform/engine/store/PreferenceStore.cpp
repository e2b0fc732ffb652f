/*
 * Keeps preferences in a map in memory, which answers the reads, and mirrors changes to a SQLite
 * table. A setter changes `entries` first and then hands its SQL to Persist, which opens the
 * database if need be, runs the write and deals with failure or damage. `behind` records that the
 * table may lack something the map has; the next write that succeeds then rewrites the whole
 * table. BeginBatch, followed by CommitBatch or RollbackBatch, gathers writes into one
 * transaction. Once a store is open its public methods lock the mutex, and the private helpers
 * expect the caller to hold it.
 */
#include "platform/engine/store/PreferenceStore.h"

#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/store/SqliteStoreBackup.h"
#include "platform/engine/store/SqliteStoreFile.h"
#include "platform/engine/store/SqliteStoreMarks.h"
#include "platform/engine/store/StoreHealth.h"

namespace engine {
namespace {

constexpr std::string_view kLabel = PreferenceStore::kLabel;
// "PLPF" in the file header: marks a file as this store's.
constexpr std::int32_t kApplicationId = 0x504C5046;
// Raised whenever the table's layout changes: a file of another layout is moved aside,
// never misread.
constexpr std::int32_t kLayoutVersion = 1;

// The column list, the CREATE statement, the SQL in this file and the column numbers in DecodeRow
// describe the same table and have to change together, along with kLayoutVersion.
const SqliteStoreSchema kSchema{
    kLabel,
    kApplicationId,
    kLayoutVersion,
    "prefs",
    "key,type,value",
    // No declared type on `value`: the column keeps each value's own storage class.
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID",
};

// The marks of the batches that span both stores (BatchJournal).
constexpr std::string_view kBatchMark = "batch";
constexpr std::string_view kJournalMark = "batch_journal";

// These names are stored in the rows. Renaming one would make the rows already written under the
// old name fail DecodeRow and be ignored on loading.
constexpr std::string_view kIntType = "int";
constexpr std::string_view kFloatType = "float";
constexpr std::string_view kTextType = "text";

// Expects the columns in the order key, type, value. The declared type and SQLite's storage class
// must agree; a pair that does not fit gives nullopt, and the caller skips the row.
std::optional<PreferenceValue> DecodeRow(const SqliteStatement& row) {
    const std::string type = row.ColumnText(1);
    const SqliteType storage = row.ColumnType(2);
    if (type == kIntType && storage == SqliteType::Integer) {
        const std::int64_t value = row.ColumnInt64(2);
        // The column holds 64 bits, so a stored 3000000000 is refused here instead of being cut
        // down to some other int.
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
            return static_cast<int>(value);
        }
        return std::nullopt;
    }
    // An integer is a fair float too: a stored 3 reads as 3.0f.
    if (type == kFloatType && (storage == SqliteType::Real || storage == SqliteType::Integer)) {
        return static_cast<float>(row.ColumnDouble(2));
    }
    // SQLite keeps a NaN as NULL.
    if (type == kFloatType && storage == SqliteType::Null) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    if (type == kTextType && storage == SqliteType::Text) {
        return row.ColumnText(2);
    }
    return std::nullopt;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path storeFile, bool memoryOnly)
    : file(std::move(storeFile)), inMemory(memoryOnly) {}

PreferenceStore::~PreferenceStore() = default;

std::unique_ptr<PreferenceStore> PreferenceStore::Open(std::filesystem::path file) {
    std::unique_ptr<PreferenceStore> store(new PreferenceStore(std::move(file), false));
    // With no file yet, nothing is created: the store starts empty and EnsureDatabase makes the
    // file at the first write.
    if (SqliteStoreFile::Exists(store->file)) {
        store->Adopt(SqliteStoreFile::Open(store->file, kSchema));
        store->LoadEntries();
    }
    return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore({}, true));
}

// Takes over a database, or none when given null, and prepares the two statements used again and
// again. Afterwards either the database and both statements are ready or `database` is null, so
// callers need test only the database. `entries` is not touched.
void PreferenceStore::Adopt(std::unique_ptr<SqliteDatabase> opened) {
    // The statements belong to the old database and have to go before it is closed by the
    // assignment below.
    upsert = {};
    remove = {};
    database = std::move(opened);
    if (database == nullptr) {
        return;
    }
    SqliteResult<SqliteStatement> preparedUpsert = database->Prepare(
        "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    SqliteResult<SqliteStatement> preparedRemove =
        database->Prepare("DELETE FROM prefs WHERE key = ?1");
    if (!preparedUpsert || !preparedRemove) {
        Log::Error("{}: cannot prepare its statements ({})", kLabel, database->ErrorText());
        // Without its statements the database could not be written to; dropping it lets
        // EnsureDatabase try afresh at the next write.
        database.reset();
        return;
    }
    upsert = std::move(preparedUpsert.Value());
    remove = std::move(preparedRemove.Value());
}

// Fills `entries` from the table one row at a time. A row that does not decode is skipped with a
// warning, but a failed step drops everything read so far, so a half-read table is not taken for
// the whole. `replacedOnce` is true on the second pass, after a damaged file was replaced.
void PreferenceStore::LoadEntries(bool replacedOnce) {
    if (database == nullptr) {
        return;
    }
    SqliteResult<SqliteStatement> query = database->Prepare("SELECT key, type, value FROM prefs");
    if (!query) {
        Log::Error("{}: cannot read its entries ({})", kLabel, query.Error().message);
        return;
    }
    SqliteStatement& rows = query.Value();
    for (;;) {
        SqliteResult<bool> row = rows.Step();
        if (!row) {
            entries.clear();
            // The query is let go before its database is handed over to be replaced; an unfinished
            // statement would keep SQLite from closing it.
            rows = {};
            const SqliteError error = row.Error();
            if (SqliteStoreFile::IsDamage(error)) {
                // The replacement is the backup when one reads: start from its entries.
                Adopt(SqliteStoreFile::ReplaceDamaged(std::move(database), kSchema, error.message));
                // One repeat at most. If the replacement proves damaged as well, it is replaced in
                // turn and the store starts empty, rather than going round for ever.
                if (!replacedOnce) {
                    LoadEntries(true);
                }
            } else {
                Log::Error("{}: reading its entries failed ({})", kLabel, error.message);
            }
            return;
        }
        // A step that succeeds with false means there are no more rows.
        if (!row.Value()) {
            return;
        }
        std::string key = rows.ColumnText(0);
        std::optional<PreferenceValue> value = DecodeRow(rows);
        if (!value) {
            Log::Warning("{}: ignoring entry '{}' of type '{}' that does not read as one", kLabel,
                         key, rows.ColumnText(1));
            continue;
        }
        entries.insert_or_assign(std::move(key), std::move(*value));
    }
}

// Opens the database on first need, and again after Close or a failed open. It does not load rows:
// `entries` already is the store's content and must not be overwritten by older values from the
// file.
bool PreferenceStore::EnsureDatabase() {
    if (database == nullptr) {
        Adopt(inMemory ? SqliteStoreFile::OpenInMemory(kSchema)
                       : SqliteStoreFile::Open(file, kSchema));
    }
    return database != nullptr;
}

// Binds key, type name and value to the prepared upsert and runs it, stopping at the first bind
// that fails. Needs an adopted database, as the statement is empty without one.
SqliteStatus PreferenceStore::WriteEntry(const std::string& key, const PreferenceValue& value) {
    // SQLite refuses new bindings on a statement that has been stepped and not reset.
    upsert.Reset();
    SqliteStatus status = upsert.BindText(1, key);
    if (status) {
        status = std::visit(
            [this](const auto& held) -> SqliteStatus {
                using Held = std::decay_t<decltype(held)>;
                // Each branch pairs the type name with the storage class DecodeRow looks for; a
                // new alternative in PreferenceValue needs a branch here and a case there. As
                // written, whatever is neither int nor float is bound as text.
                if constexpr (std::is_same_v<Held, int>) {
                    SqliteStatus typed = upsert.BindText(2, kIntType);
                    return typed ? upsert.BindInt64(3, held) : typed;
                } else if constexpr (std::is_same_v<Held, float>) {
                    SqliteStatus typed = upsert.BindText(2, kFloatType);
                    return typed ? upsert.BindDouble(3, static_cast<double>(held)) : typed;
                } else {
                    SqliteStatus typed = upsert.BindText(2, kTextType);
                    return typed ? upsert.BindText(3, held) : typed;
                }
            },
            value);
    }
    return status ? upsert.Run() : status;
}

SqliteStatus PreferenceStore::RemoveEntry(std::string_view key) {
    remove.Reset();
    SqliteStatus bound = remove.BindText(1, key);
    if (!bound) {
        return bound;
    }
    return remove.Run();
}

SqliteStatus PreferenceStore::RemoveAll() {
    return database->Execute("DELETE FROM prefs");
}

void PreferenceStore::ReportNotSaving(std::string_view what, const SqliteError& error) {
    // Set even if the message is not shown again, because Persist relies on it to know that the
    // table has to be rewritten.
    behind = true;
    StoreHealth::Report(
        kLabel, StoreProblem::NotSaving,
        fmt::format("{}: could not {} in {} ({}: is the disk full or the folder read-only?); play "
                    "goes on from memory, and later failures this session are not told",
                    kLabel, what, file.string(), error.message));
}

// Runs one write against the table. The caller must have changed `entries` already, since a
// rewrite here takes its rows from the map and would otherwise bring back the old state. `what`
// completes the sentence "could not ..." in the report.
void PreferenceStore::Persist(const std::function<SqliteStatus()>& write, std::string_view what) {
    if (!EnsureDatabase()) {
        return;
    }
    SqliteStatus status = write();
    // A write has gone through after earlier ones were lost, so the disk accepts data again: write
    // the whole map, not just this entry. If that fails, `status` carries the error on to the
    // failure path below.
    if (status && behind) {
        status = RewriteAll();
        behind = !status;
    }
    if (status) {
        changedSinceBackup = true;
        return;
    }
    // Inside a batch one lost write spoils the whole: CommitBatch sees this flag and rolls back.
    // Outside a batch it stays false.
    batchFailed = batchOpen;
    if (!SqliteStoreFile::IsDamage(status.Error())) {
        ReportNotSaving(what, status.Error());
        return;
    }
    // The entries in memory are whole: they become the content of the replacement.
    Adopt(SqliteStoreFile::ReplaceDamaged(std::move(database), kSchema, status.Error().message));
    if (database == nullptr) {
        return;
    }
    const SqliteStatus rewritten = RewriteAll();
    if (!rewritten) {
        ReportNotSaving("write its entries again", rewritten.Error());
    }
}

// Replaces the table's rows with the map's, all or nothing. The loop ends at the first entry that
// fails, and the rollback then brings the earlier rows back.
SqliteStatus PreferenceStore::RewriteAll() {
    // A savepoint is a transaction of its own outside a batch, and part of it inside.
    SqliteStatus status = database->Execute("SAVEPOINT rewrite; DELETE FROM prefs");
    for (auto entry = entries.begin(); status && entry != entries.end(); ++entry) {
        status = WriteEntry(entry->first, entry->second);
    }
    if (status) {
        status = database->Execute("RELEASE rewrite");
    }
    if (!status) {
        // ROLLBACK TO undoes the changes but leaves the savepoint open, so it is released as well.
        // The first error is the one returned; a failure here adds nothing to it.
        static_cast<void>(database->Execute("ROLLBACK TO rewrite; RELEASE rewrite"));
    }
    return status;
}

void PreferenceStore::Set(std::string_view key, PreferenceValue value) {
    std::scoped_lock lock(mutex);
    // Memory changes first, so the new value is readable even when the disk write fails. The
    // references below stay good through Persist, which only reads the map.
    auto [position, inserted] = entries.insert_or_assign(std::string(key), std::move(value));
    static_cast<void>(inserted);
    const std::string& storedKey = position->first;
    const PreferenceValue& storedValue = position->second;
    Persist([&] { return WriteEntry(storedKey, storedValue); },
            fmt::format("write '{}'", storedKey));
}

// Gives the default both for a missing key and for one held as another type. Nothing is converted:
// after SetFloat("x", 2.0f), GetInt("x", 7) returns 7. GetFloat and GetString follow the same
// rule.
int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    std::scoped_lock lock(mutex);
    const auto found = entries.find(key);
    if (found == entries.end()) {
        return defaultValue;
    }
    const int* value = std::get_if<int>(&found->second);
    return value != nullptr ? *value : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    std::scoped_lock lock(mutex);
    const auto found = entries.find(key);
    if (found == entries.end()) {
        return defaultValue;
    }
    const float* value = std::get_if<float>(&found->second);
    return value != nullptr ? *value : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::scoped_lock lock(mutex);
    const auto found = entries.find(key);
    if (found == entries.end()) {
        return std::string(defaultValue);
    }
    const std::string* value = std::get_if<std::string>(&found->second);
    return value != nullptr ? *value : std::string(defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    // Copied into a string of its own, as the view's text need not outlive the call.
    Set(key, std::string(value));
}

bool PreferenceStore::HasKey(std::string_view key) const {
    std::scoped_lock lock(mutex);
    return entries.find(key) != entries.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    std::scoped_lock lock(mutex);
    const auto found = entries.find(key);
    if (found != entries.end()) {
        entries.erase(found);
    }
    // Also clears a row that was skipped on loading because it did not read.
    if (database != nullptr) {
        Persist([&] { return RemoveEntry(key); }, fmt::format("delete '{}'", key));
    }
}

void PreferenceStore::DeleteAll() {
    std::scoped_lock lock(mutex);
    entries.clear();
    if (!inMemory) {
        // The backup goes too, since the replacement for a damaged file is made from it and would
        // bring the deleted entries back.
        SqliteStoreBackup::Remove(file);
    }
    if (database != nullptr) {
        Persist([&] { return RemoveAll(); }, "delete every entry");
    }
}

// Folds SQLite's write-ahead log into the main file; the caller holds the mutex. Returns true when
// there is nothing to do: no database, one without a path, or an open batch, whose transaction has
// to end first.
bool PreferenceStore::CheckpointLocked() {
    if (database == nullptr || database->Path().empty() || batchOpen) {
        return true;
    }
    SqliteResult<bool> folded = database->Checkpoint();
    if (!folded) {
        ReportNotSaving("fold its log into the file", folded.Error());
        return false;
    }
    return true;
}

void PreferenceStore::Save() {
    std::scoped_lock lock(mutex);
    static_cast<void>(CheckpointLocked());
}

bool PreferenceStore::BackUp() {
    std::scoped_lock lock(mutex);
    // False here means only that no backup was made. During a batch the table holds changes that
    // may yet be rolled back.
    if (database == nullptr || database->Path().empty() || batchOpen) {
        return false;
    }
    const SqliteStatus status = SqliteStoreBackup::Write(*database, file);
    if (!status) {
        ReportNotSaving("back up", status.Error());
        return false;
    }
    // Cleared only after a backup that succeeded, so a failed one leaves ChangedSinceBackup as it
    // was.
    changedSinceBackup = false;
    return true;
}

bool PreferenceStore::ChangedSinceBackup() const {
    std::scoped_lock lock(mutex);
    return changedSinceBackup;
}

void PreferenceStore::Close() {
    std::scoped_lock lock(mutex);
    // Closing now would drop the transaction, so the call does nothing until the batch is
    // committed or rolled back.
    if (batchOpen) {
        return;
    }
    static_cast<void>(CheckpointLocked());
    // Only the database goes. `entries` stays, so reads carry on as before and the next Set opens
    // the file again.
    Adopt(nullptr);
}

bool PreferenceStore::BeginBatch() {
    std::scoped_lock lock(mutex);
    if (batchOpen || !EnsureDatabase()) {
        return false;
    }
    // IMMEDIATE takes SQLite's write lock at once, so a busy database shows up here and not at the
    // batch's first write.
    const SqliteStatus begun = database->Execute("BEGIN IMMEDIATE");
    if (!begun) {
        ReportNotSaving("start a batch", begun.Error());
        return false;
    }
    batchOpen = true;
    batchFailed = false;
    // A full copy of the map, which RollbackBatch puts back. Batches do not nest, so one copy is
    // enough.
    beforeBatch = entries;
    return true;
}

// Ends the batch whatever the outcome. On false the new values stay in memory: the snapshot is
// already dropped, and a RollbackBatch afterwards does nothing.
bool PreferenceStore::CommitBatch(const std::optional<BatchJournal>& journal) {
    std::scoped_lock lock(mutex);
    if (!batchOpen) {
        return false;
    }
    batchOpen = false;
    beforeBatch.clear();
    if (database == nullptr) {
        return false;
    }
    // A failed write may have taken the whole transaction with it; what is left of
    // the batch must not land alone.
    if (batchFailed) {
        if (database->InTransaction()) {
            static_cast<void>(database->Execute("ROLLBACK"));
        }
        // The map still has the batch's values but the table does not; the next write that
        // succeeds puts them there.
        behind = true;
        return false;
    }
    SqliteStatus status;
    if (journal) {
        // Both marks are written before COMMIT, in the transaction of the entries, so the journal
        // lands together with the changes it goes with or not at all.
        status = SqliteStoreMarks::WriteInt(*database, kBatchMark, journal->id);
        if (status) {
            status = SqliteStoreMarks::WriteText(*database, kJournalMark, journal->changes);
        }
    }
    // Damage found during the batch replaced the file and its transaction with it; what
    // was written since went to the new file one write at a time.
    if (status && database->InTransaction()) {
        status = database->Execute("COMMIT");
    }
    if (!status) {
        if (database->InTransaction()) {
            static_cast<void>(database->Execute("ROLLBACK"));
        }
        ReportNotSaving("save a batch", status.Error());
        return false;
    }
    changedSinceBackup = true;
    return true;
}

void PreferenceStore::RollbackBatch() {
    std::scoped_lock lock(mutex);
    if (!batchOpen) {
        return;
    }
    batchOpen = false;
    entries = std::move(beforeBatch);
    beforeBatch.clear();
    // SQLite may have ended the transaction itself after an error, and a ROLLBACK without one
    // would only fail.
    if (database != nullptr && database->InTransaction()) {
        static_cast<void>(database->Execute("ROLLBACK"));
    }
}

std::int64_t PreferenceStore::LastBatchId() {
    std::scoped_lock lock(mutex);
    if (database == nullptr) {
        return 0;
    }
    SqliteResult<std::int64_t> id = SqliteStoreMarks::ReadInt(*database, kBatchMark);
    // 0 stands both for no open database and for a mark that could not be read.
    return id ? id.Value() : 0;
}

std::optional<BatchJournal> PreferenceStore::PendingJournal() {
    std::scoped_lock lock(mutex);
    if (database == nullptr) {
        return std::nullopt;
    }
    SqliteResult<std::int64_t> id = SqliteStoreMarks::ReadInt(*database, kBatchMark);
    SqliteResult<std::optional<std::string>> changes =
        SqliteStoreMarks::ReadText(*database, kJournalMark);
    // The id and the text are useful only together, so failing to read either, or finding no text,
    // counts as nothing pending.
    if (!id || !changes || !changes.Value()) {
        return std::nullopt;
    }
    return BatchJournal{id.Value(), std::move(*changes.Value())};
}

void PreferenceStore::ForgetJournal(std::int64_t id) {
    std::scoped_lock lock(mutex);
    if (database == nullptr) {
        return;
    }
    SqliteResult<std::int64_t> last = SqliteStoreMarks::ReadInt(*database, kBatchMark);
    // Only the journal of the batch named is dropped. If a later batch has been committed since,
    // its journal has taken the place and must stay.
    if (!last || last.Value() != id) {
        return;
    }
    // Left standing, it would only be read and set aside again at the next start.
    static_cast<void>(SqliteStoreMarks::WriteText(*database, kJournalMark, std::nullopt));
}

// Returns copies, so the caller can go through them without the lock while others change the
// store.
std::vector<PreferenceEntry> PreferenceStore::Entries() const {
    std::scoped_lock lock(mutex);
    std::vector<PreferenceEntry> all;
    all.reserve(entries.size());
    for (const auto& [key, value] : entries) {
        all.push_back({key, value});
    }
    return all;
}

}  // namespace engine
