/*
 * Puts one process-wide store behind a set of static calls. A call makes an Access, which holds
 * the shared lock while it lives, and asks it for the store of the current data folder; that
 * request opens or reopens the store when needed and delivers a pending journal before anything
 * else reads it. Batches keep the lock beyond a single call, from BeginBatch to CommitBatch or
 * RollbackBatch. The flag that stops saving sits under the same lock and outlasts a change of
 * folder.
 */
#include "platform/savefile/SaveFile.h"

#include <cstdint>
#include <memory>

#include "platform/engine/Log.h"
#include "platform/engine/store/DataPath.h"
#include "platform/engine/store/Prefs.h"
#include "platform/engine/store/StoreHealth.h"

namespace savefile {
namespace {

struct SaveFileState {
    // Recursive: a batch's callback may call the facade again on its own thread.
    std::recursive_mutex mutex;
    std::unique_ptr<SaveFileStore> store;
    std::uint64_t generation = 0;
    bool writesStopped = false;
};

// Never destroyed: the stat worker may still be writing while the program exits.
SaveFileState& State() {
    static SaveFileState& state = *new SaveFileState();
    return state;
}

}  // namespace

SaveFile::Access::Access() : lock(State().mutex) {}

SaveFile::Access::~Access() = default;

SaveFileStore& SaveFile::Access::Store() {
    SaveFileState& state = State();
    const std::uint64_t generation = engine::DataPath::Generation();
    if (state.store == nullptr || state.generation != generation) {
        if (state.store != nullptr) {
            state.store->Close();
        }
        state.store.reset();
        // The generation and the store are both set before the delivery below, which asks for
        // Store() again: that inner call finds them up to date and returns, where it would
        // otherwise open the store without end.
        state.generation = generation;
        state.store = SaveFileStore::Open(engine::DataPath::Get() / kFolderName);
        // Before anything reads the file, so nothing sees it without the batch's share.
        DeliverPendingJournal();
    }
    return *state.store;
}

void SaveFile::DeliverPendingJournal() {
    Access access;
    SaveFileStore& store = access.Store();
    const std::optional<engine::BatchJournal> journal = engine::Prefs::PendingJournal();
    if (!journal) {
        return;
    }
    // The file marks a batch in the same transaction that writes it, so the mark tells whether its
    // share landed. With mark 7, journal 7 is already in the file and is only forgotten, while
    // journal 8 is applied first. If applying fails, the journal stays for a later opening.
    if (journal->id <= store.AppliedBatch()) {
        engine::Prefs::ForgetJournal(journal->id);
        return;
    }
    if (store.ApplyJournal(journal->id, journal->changes)) {
        engine::Prefs::ForgetJournal(journal->id);
        engine::Log::PlayerData(engine::LogLevel::Warning,
                                "Save file: the game stopped while saving the end of a run; "
                                "finished saving it from the preference store's record of it");
    }
}

bool SaveFile::Access::WritesStopped() const {
    return State().writesStopped;
}

std::optional<Value> SaveFile::LoadValue(std::string_view key) {
    Access access;
    return access.Store().LoadValue(key);
}

bool SaveFile::Exists(std::string_view key) {
    Access access;
    return access.Store().Exists(key);
}

std::optional<std::string> SaveFile::TypeOf(std::string_view key) {
    Access access;
    return access.Store().TypeOf(key);
}

void SaveFile::Delete(std::string_view key) {
    Access access;
    access.Store().Delete(key);
}

bool SaveFile::DeleteAll() {
    Access access;
    // A deleted save must not come back from the journal of a batch either.
    if (const std::optional<engine::BatchJournal> journal = engine::Prefs::PendingJournal()) {
        // Forgotten before Store() is called, because opening the store there would deliver the
        // journal first.
        engine::Prefs::ForgetJournal(journal->id);
    }
    return access.Store().DeleteAll();
}

void SaveFile::Checkpoint() {
    Access access;
    access.Store().Checkpoint();
}

bool SaveFile::BackUp() {
    Access access;
    return access.Store().BackUp();
}

bool SaveFile::ChangedSinceBackup() {
    Access access;
    return access.Store().ChangedSinceBackup();
}

void SaveFile::Close() {
    Access access;
    // Only the database closes; the store object stays, so the next call in the same data folder
    // opens the file again without another look for a journal.
    access.Store().Close();
}

bool SaveFile::BeginBatch() {
    // This extra lock outlives the Access below and, on success, stays held until the batch ends.
    // On failure it is given back here, so the caller must not commit or roll back then.
    State().mutex.lock();
    Access access;
    const bool begun = !access.WritesStopped() && access.Store().BeginBatch(true);
    if (!begun) {
        State().mutex.unlock();
    }
    return begun;
}

std::optional<std::string> SaveFile::JournalOfBatch() {
    Access access;
    return access.Store().JournalOfBatch();
}

std::int64_t SaveFile::AppliedBatch() {
    Access access;
    return access.Store().AppliedBatch();
}

bool SaveFile::CommitBatch(std::int64_t id) {
    bool committed = false;
    {
        Access access;
        committed = access.Store().CommitBatch(id);
    }
    // Gives back BeginBatch's lock whether or not the commit landed, so a batch ends with exactly
    // one commit or rollback, on the thread that began it.
    State().mutex.unlock();
    return committed;
}

void SaveFile::RollbackBatch() {
    {
        Access access;
        access.Store().RollbackBatch();
    }
    State().mutex.unlock();
}

bool SaveFile::WriteBatch(const std::function<void(Writer&)>& fill) {
    Access access;
    return !access.WritesStopped() && access.Store().WriteBatch(fill);
}

std::vector<SaveEntry> SaveFile::Entries() {
    Access access;
    return access.Store().Entries();
}

std::filesystem::path SaveFile::Folder() {
    Access access;
    return access.Store().Folder();
}

void SaveFile::StopWrites() {
    Access access;
    SaveFileState& state = State();
    if (!state.writesStopped) {
        state.writesStopped = true;
        engine::Log::Info("Save file: saving stopped for the rest of the run");
    }
}

bool SaveFile::WritesStopped() {
    Access access;
    return access.WritesStopped();
}

void SaveFile::ResetForTests() {
    Access access;
    SaveFileState& state = State();
    state.store.reset();
    state.writesStopped = false;
    engine::StoreHealth::ForgetForTests(SaveFileStore::kLabel);
}

}  // namespace savefile
