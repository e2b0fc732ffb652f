/*
 * Runs a transaction in each of two stores and ends both together. The constructor opens them,
 * Commit or Rollback ends them at most once, and the destructor picks one of the two when neither
 * was called. A depth count per thread leaves nested scopes without effect, so the flags for what
 * is open matter only in the outermost scope.
 */
#include "platform/savefile/StoreTransaction.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "platform/engine/store/Prefs.h"
#include "platform/savefile/SaveFile.h"

namespace savefile {
namespace {

// Scopes open on this thread: only the outermost one begins and commits.
thread_local int openScopes = 0;

std::function<void(StoreTransaction::CommitStep)>& CommitStepHook() {
    static std::function<void(StoreTransaction::CommitStep)> hook;
    return hook;
}

void Reached(StoreTransaction::CommitStep step) {
    if (CommitStepHook()) {
        CommitStepHook()(step);
    }
}

}  // namespace

StoreTransaction::StoreTransaction() : exceptionsAtStart(std::uncaught_exceptions()) {
    outermost = openScopes++ == 0;
    if (!outermost) {
        return;
    }
    // A batch left unfinished earlier this session (its save-file commit failed) goes
    // in before this one replaces its journal.
    SaveFile::DeliverPendingJournal();
    // The save file's lock first, then the preferences': the order every path takes.
    saveFileOpen = SaveFile::BeginBatch();
    preferencesOpen = engine::Prefs::BeginBatch();
}

StoreTransaction::~StoreTransaction() {
    if (outermost && !ended) {
        // Compared with the count at construction, not with zero: a scope opened by a destructor
        // during unwinding starts at 1 and must still commit when it ends normally.
        if (std::uncaught_exceptions() > exceptionsAtStart) {
            Rollback();
        } else {
            static_cast<void>(Commit());
        }
    }
    --openScopes;
}

bool StoreTransaction::Commit() {
    if (!outermost) {
        return true;
    }
    if (ended) {
        return false;
    }
    // Set before the work, so a failed commit is not tried again: a later Commit answers false and
    // the destructor leaves the batch alone.
    ended = true;
    std::optional<std::string> changes;
    std::int64_t id = 0;
    if (saveFileOpen) {
        changes = SaveFile::JournalOfBatch();
        // One above both stores' numbers, so it is new to either: with 7 in the preferences and 5
        // in the save file, the batch becomes 8.
        id = std::max(engine::Prefs::LastBatchId(), SaveFile::AppliedBatch()) + 1;
    }
    if (preferencesOpen) {
        std::optional<engine::BatchJournal> journal;
        if (changes) {
            journal = engine::BatchJournal{id, *changes};
        }
        if (!engine::Prefs::CommitBatch(journal)) {
            if (saveFileOpen) {
                SaveFile::RollbackBatch();
            }
            return false;
        }
        Reached(CommitStep::PreferencesCommitted);
    }
    if (!saveFileOpen) {
        return preferencesOpen;
    }
    // A failure here returns before ForgetJournal, which leaves the journal for the next outermost
    // scope's constructor to deliver.
    if (!SaveFile::CommitBatch(id)) {
        return false;
    }
    Reached(CommitStep::SaveFileCommitted);
    if (preferencesOpen && changes) {
        engine::Prefs::ForgetJournal(id);
    }
    return true;
}

void StoreTransaction::Rollback() {
    if (!outermost || ended) {
        return;
    }
    ended = true;
    if (preferencesOpen) {
        engine::Prefs::RollbackBatch();
    }
    if (saveFileOpen) {
        SaveFile::RollbackBatch();
    }
}

void StoreTransaction::SetCommitStepHookForTests(std::function<void(CommitStep)> hook) {
    CommitStepHook() = std::move(hook);
}

}  // namespace savefile
