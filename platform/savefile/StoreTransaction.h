#pragma once

#include <cstdint>
#include <functional>

namespace savefile {

// The writes of one run's end, to both of the player's stores (the preference store
// and the save file), kept as one unit: after a crash or a kill at any moment, both
// stores hold all of them or neither holds any.
//
// SQLite commits one file at a time (attaching both files to one connection would not
// help: in WAL mode a transaction over attached files is atomic for each file, not
// for the set), so the unit is built on two transactions. While the scope is open,
// each store has a transaction of its own and every write through the facades (Prefs,
// SaveFile, and what goes through them) joins it; reads see the writes. At the end the
// preferences commit first, carrying a journal of what the batch wrote to the save
// file; then the save file commits, marked with the batch's number, and the journal is
// forgotten. A stop between the two commits leaves the journal and a save file without
// the batch; the next start finishes it from the journal before anything reads the
// save file. So the preferences' commit is the moment the batch happens.
//
// The scope holds both facades' locks from start to end: other threads (the delayed
// stat save) wait rather than write into the batch. So the thread that opened it must
// also end it, and must not wait inside it for a thread that writes to the stores.
// A scope opened inside another on the same thread is part of the outer one.
class StoreTransaction {
  public:
    StoreTransaction();
    // Commits, unless the scope is left by an exception (then it rolls back) or it was
    // already ended.
    ~StoreTransaction();
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;

    // False when the batch did not land (told to the player once, as any failed save);
    // the values in memory stay as written. An inner scope answers true and leaves the
    // commit to the outer one.
    bool Commit();
    // Drops every write of the batch; the preferences in memory go back too.
    void Rollback();

    // The points between the commits, for tests that stop the program there.
    enum class CommitStep { PreferencesCommitted, SaveFileCommitted };
    static void SetCommitStepHookForTests(std::function<void(CommitStep)> hook);

  private:
    bool outermost = false;
    bool ended = false;
    bool preferencesOpen = false;
    bool saveFileOpen = false;
    int exceptionsAtStart = 0;
};

}  // namespace savefile
