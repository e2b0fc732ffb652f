#include "platform/savefile/Stores.h"

#include <mutex>
#include <optional>

#include "platform/engine/store/Prefs.h"
#include "platform/engine/time/SystemClock.h"
#include "platform/savefile/SaveFile.h"

namespace savefile {
namespace {

struct UpkeepState {
    std::mutex mutex;
    const engine::Clock* testClock = nullptr;
    // Seconds on the clock of the last backup after a run's end; none before the first.
    std::optional<double> lastBackup;
};

UpkeepState& State() {
    static UpkeepState state;
    return state;
}

const engine::Clock& ClockOf(const UpkeepState& state) {
    static const engine::SystemClock realClock;
    return state.testClock != nullptr ? *state.testClock : realClock;
}

void BackUpWhatChanged() {
    if (SaveFile::ChangedSinceBackup()) {
        static_cast<void>(SaveFile::BackUp());
    }
    if (engine::Prefs::ChangedSinceBackup()) {
        static_cast<void>(engine::Prefs::BackUp());
    }
}

}  // namespace

void Stores::Checkpoint() {
    SaveFile::Checkpoint();
    engine::Prefs::Save();
}

// Backups go first: each raises the store's serial, and the checkpoint after it folds
// that write into the file too, leaving the log empty.
void Stores::RunEnded() {
    {
        UpkeepState& state = State();
        std::scoped_lock lock(state.mutex);
        const double now = ClockOf(state).Now();
        if (!state.lastBackup || now - *state.lastBackup >= kBackupIntervalSeconds) {
            state.lastBackup = now;
            BackUpWhatChanged();
        }
    }
    Checkpoint();
}

void Stores::Close() {
    BackUpWhatChanged();
    SaveFile::Close();
    engine::Prefs::Close();
}

void Stores::SetClockForTests(const engine::Clock* clock) {
    UpkeepState& state = State();
    std::scoped_lock lock(state.mutex);
    state.testClock = clock;
    state.lastBackup.reset();
}

}  // namespace savefile
