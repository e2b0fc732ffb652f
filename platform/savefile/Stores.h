#pragma once

#include "platform/engine/time/Clock.h"

namespace savefile {

// The upkeep of both of the player's stores (the preference store and the save file)
// that the game does at the end of every run and at exit.
//
// A checkpoint folds each store's write-ahead log into its database file, so the file
// holds everything and a damaged or lost log costs no more than the writes since. A
// backup keeps the last good state of each store beside it (SqliteStoreBackup), taken
// at most once a minute after a run's end (the copy is cheap but not free, and a run
// can be short) and once more at exit; only a store written since its last backup is
// copied. A store that fails to do either says so once (StoreHealth).
class Stores {
  public:
    // Seconds of real time between two backups after a run's end.
    static constexpr double kBackupIntervalSeconds = 60.0;

    // After the end of every run, once its StoreTransaction has committed.
    static void RunEnded();
    // Folds both logs into their files.
    static void Checkpoint();
    // At exit, once nothing writes any more: checkpoints, backs up what changed since
    // the last backup, and closes both files (a later call opens them again).
    static void Close();

    // The clock the backups' interval is measured on; null puts back the real one.
    // The clock must outlive its use. Also forgets when the last backup was taken.
    static void SetClockForTests(const engine::Clock* clock);
};

}  // namespace savefile
