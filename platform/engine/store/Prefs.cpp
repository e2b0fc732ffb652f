/*
 * Guards one process-wide PreferenceStore with a single recursive lock and hands each facade call
 * to it. Calls reach the store through WithStore, or through Write for the setters, which drops
 * the call once writes are stopped; both get the store from Current, which opens or replaces it as
 * needed. A batch is the exception: BeginBatch leaves the lock held after it returns, and
 * CommitBatch or RollbackBatch releases it.
 */
#include "platform/engine/store/Prefs.h"

#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/engine/Log.h"
#include "platform/engine/store/DataPath.h"
#include "platform/engine/store/StoreHealth.h"

namespace engine {
namespace {

struct PrefsState {
    // Recursive: a batch holds it from its start to its end while its thread goes on
    // calling the facade.
    std::recursive_mutex mutex;
    std::unique_ptr<PreferenceStore> store;
    // The DataPath generation `store` was opened under; it means nothing while `store` is null.
    std::uint64_t generation = 0;
    bool writesStopped = false;
};

// Never destroyed: the stat worker may still be writing while the program exits.
PrefsState& State() {
    // A reference to a heap object has no destructor to run at exit, and the language makes this
    // first initialisation thread-safe.
    static PrefsState& state = *new PrefsState();
    return state;
}

// The store of the current data folder; the caller holds the state's lock.
PreferenceStore& Current(PrefsState& state) {
    // Read before the path below: if the folder changes in between, the older number is kept and
    // the next call sees the mismatch and reopens. For example, a store opened under 3 is replaced
    // once this returns 4.
    const std::uint64_t generation = DataPath::Generation();
    if (state.store == nullptr || state.generation != generation) {
        if (state.store != nullptr) {
            state.store->Close();
        }
        state.store.reset();
        state.generation = generation;
        state.store = PreferenceStore::Open(DataPath::Get() / Prefs::kFileName);
    }
    return *state.store;
}

// The result is returned by value (`auto` drops references) and is complete before the lock is
// released, so callers get nothing that points into the store.
template <typename Call>
auto WithStore(Call&& call) {
    PrefsState& state = State();
    std::scoped_lock lock(state.mutex);
    return call(Current(state));
}

template <typename Call>
void Write(Call&& call) {
    // The flag is tested under the same lock StopWrites takes, so no setter can slip through after
    // StopWrites has returned.
    PrefsState& state = State();
    std::scoped_lock lock(state.mutex);
    if (!state.writesStopped) {
        call(Current(state));
    }
}

}  // namespace

int Prefs::GetInt(std::string_view key, int defaultValue) {
    return WithStore([&](PreferenceStore& store) { return store.GetInt(key, defaultValue); });
}

void Prefs::SetInt(std::string_view key, int value) {
    Write([&](PreferenceStore& store) { store.SetInt(key, value); });
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    return WithStore([&](PreferenceStore& store) { return store.GetFloat(key, defaultValue); });
}

void Prefs::SetFloat(std::string_view key, float value) {
    Write([&](PreferenceStore& store) { store.SetFloat(key, value); });
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    return WithStore([&](PreferenceStore& store) { return store.GetString(key, defaultValue); });
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    Write([&](PreferenceStore& store) { store.SetString(key, value); });
}

bool Prefs::HasKey(std::string_view key) {
    return WithStore([&](PreferenceStore& store) { return store.HasKey(key); });
}

void Prefs::DeleteKey(std::string_view key) {
    // Goes through WithStore rather than Write, which is what keeps deletes working after
    // StopWrites.
    WithStore([&](PreferenceStore& store) { store.DeleteKey(key); });
}

void Prefs::DeleteAll() {
    WithStore([](PreferenceStore& store) { store.DeleteAll(); });
}

void Prefs::Save() {
    WithStore([](PreferenceStore& store) { store.Save(); });
}

bool Prefs::BackUp() {
    return WithStore([](PreferenceStore& store) { return store.BackUp(); });
}

bool Prefs::ChangedSinceBackup() {
    return WithStore([](PreferenceStore& store) { return store.ChangedSinceBackup(); });
}

void Prefs::Close() {
    PrefsState& state = State();
    std::scoped_lock lock(state.mutex);
    // Current is avoided here, as it would open a store merely to close it. The object stays,
    // along with its entries in memory.
    if (state.store != nullptr) {
        state.store->Close();
    }
}

bool Prefs::BeginBatch() {
    PrefsState& state = State();
    // Locked by hand because the lock must outlive this function. On true the caller owes exactly
    // one CommitBatch or RollbackBatch from this same thread; on false the lock is already
    // released and neither may be called.
    state.mutex.lock();
    const bool begun = !state.writesStopped && Current(state).BeginBatch();
    if (!begun) {
        state.mutex.unlock();
    }
    return begun;
}

bool Prefs::CommitBatch(const std::optional<BatchJournal>& journal) {
    PrefsState& state = State();
    const bool committed = Current(state).CommitBatch(journal);
    // Released even when the commit failed, so a false result must not be followed by
    // RollbackBatch. Setters inside the batch take the lock from depth 1 to 2 and back, leaving
    // this one unlock to free it.
    state.mutex.unlock();
    return committed;
}

void Prefs::RollbackBatch() {
    PrefsState& state = State();
    Current(state).RollbackBatch();
    state.mutex.unlock();
}

std::int64_t Prefs::LastBatchId() {
    return WithStore([](PreferenceStore& store) { return store.LastBatchId(); });
}

std::optional<BatchJournal> Prefs::PendingJournal() {
    return WithStore([](PreferenceStore& store) { return store.PendingJournal(); });
}

void Prefs::ForgetJournal(std::int64_t id) {
    WithStore([id](PreferenceStore& store) { store.ForgetJournal(id); });
}

std::vector<PreferenceEntry> Prefs::Entries() {
    return WithStore([](PreferenceStore& store) { return store.Entries(); });
}

void Prefs::StopWrites() {
    PrefsState& state = State();
    std::scoped_lock lock(state.mutex);
    if (!state.writesStopped) {
        state.writesStopped = true;
        Log::Info("Preference store: saving stopped for the rest of the run");
    }
}

bool Prefs::WritesStopped() {
    PrefsState& state = State();
    std::scoped_lock lock(state.mutex);
    return state.writesStopped;
}

void Prefs::ResetForTests() {
    PrefsState& state = State();
    std::scoped_lock lock(state.mutex);
    state.store.reset();
    state.writesStopped = false;
    StoreHealth::ForgetForTests(PreferenceStore::kLabel);
}

}  // namespace engine
