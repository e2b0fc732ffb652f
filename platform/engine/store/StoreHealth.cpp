/*
 * Collects store problems in one list for the whole process, guarded by one mutex, and logs each
 * one it keeps. Report flattens the text to one line, looks for a repeat and appends under the
 * lock, then logs; the readers take the same lock.
 */
#include "platform/engine/store/StoreHealth.h"

#include <algorithm>
#include <mutex>

#include "platform/engine/Log.h"

namespace engine {
namespace {

struct HealthState {
    std::mutex mutex;
    std::vector<StoreNotice> notices;
};

// Built on first use, which C++ makes safe between threads, so a report may come at any point of
// startup.
HealthState& State() {
    static HealthState state;
    return state;
}

LogLevel LevelOf(StoreProblem problem) {
    // A restore keeps everything up to the backup: worth knowing, not an error.
    return problem == StoreProblem::RestoredFromBackup ? LogLevel::Warning : LogLevel::Error;
}

}  // namespace

bool StoreHealth::Report(std::string_view store, StoreProblem problem, std::string_view text) {
    // SQLite's own reasons can run over several lines (quick_check lists every page).
    std::string line(text);
    std::replace(line.begin(), line.end(), '\n', ' ');
    {
        HealthState& state = State();
        std::scoped_lock lock(state.mutex);
        // The search and the append share one lock; otherwise two threads failing together could
        // both find nothing and both report. Other problems are kept each time, even twice for one
        // store.
        const bool repeated =
            problem == StoreProblem::NotSaving &&
            std::any_of(state.notices.begin(), state.notices.end(), [&](const StoreNotice& n) {
                return n.problem == problem && n.store == store;
            });
        if (repeated) {
            return false;
        }
        state.notices.push_back({std::string(store), problem, line});
    }
    // Logged after the lock is released, so slow log output does not hold up other threads.
    Log::PlayerData(LevelOf(problem), line);
    return true;
}

std::vector<StoreNotice> StoreHealth::Notices() {
    HealthState& state = State();
    std::scoped_lock lock(state.mutex);
    return state.notices;
}

bool StoreHealth::Has(StoreProblem problem) {
    HealthState& state = State();
    std::scoped_lock lock(state.mutex);
    return std::any_of(state.notices.begin(), state.notices.end(),
                       [&](const StoreNotice& n) { return n.problem == problem; });
}

void StoreHealth::ForgetForTests(std::string_view store) {
    HealthState& state = State();
    std::scoped_lock lock(state.mutex);
    std::erase_if(state.notices, [&](const StoreNotice& n) { return n.store == store; });
}

}  // namespace engine
