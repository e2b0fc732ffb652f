#include "platform/savefile/SaveFile.h"

#include <cstdint>
#include <memory>

#include "platform/engine/Log.h"
#include "platform/engine/store/DataPath.h"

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
        state.store.reset();
        state.generation = generation;
        state.store = SaveFileStore::Open(engine::DataPath::Get() / kFolderName);
    }
    return *state.store;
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
    return access.Store().DeleteAll();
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
}

}  // namespace savefile
