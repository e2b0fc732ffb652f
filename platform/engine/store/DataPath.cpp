/*
 * Keeps one folder for the whole process behind a mutex, with an atomic counter that lets callers
 * notice a change without taking the lock.
 */
#include "platform/engine/store/DataPath.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace engine {
namespace {

struct DataPathState {
    std::mutex mutex;
    std::filesystem::path folder{"."};
    std::atomic<std::uint64_t> generation{0};
};

DataPathState& State() {
    static DataPathState state;
    return state;
}

}  // namespace

void DataPath::Set(std::filesystem::path folder) {
    DataPathState& state = State();
    std::scoped_lock lock(state.mutex);
    state.folder = std::move(folder);
    // Raised under the lock after the folder is stored: whoever sees the new number gets the new
    // folder from Get.
    state.generation.fetch_add(1, std::memory_order_acq_rel);
}

std::filesystem::path DataPath::Get() {
    DataPathState& state = State();
    std::scoped_lock lock(state.mutex);
    return state.folder;
}

std::uint64_t DataPath::Generation() {
    return State().generation.load(std::memory_order_acquire);
}

}  // namespace engine
