/*
 * Tests that a StoreTransaction makes changes to two stores, the preferences and the save file,
 * stand or fall together. One helper writes entries to both, all derived from a run number;
 * another reads them back and answers that number only if they agree, so a split batch shows up as
 * none. Child processes are killed at chosen steps or at random moments, and the parent then opens
 * the stores as the next start would. The stores sit behind static calls, so their state must be
 * dropped before a check can speak for the disk.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/engine/Log.h"
#include "platform/engine/store/Prefs.h"
#include "platform/savefile/SaveFile.h"
#include "platform/savefile/StoreTransaction.h"
#include "tests/platform/engine/store/StandardErrorCapture.h"
#include "tests/support/ScopedDataFolder.h"

namespace savefile {
namespace {

using engine::Prefs;
using CommitStep = StoreTransaction::CommitStep;

constexpr int kChildFailed = 3;
// Rounds of killing a session that ends runs as fast as it can; together a few seconds.
constexpr int kKillRounds = 30;
constexpr int kMaxLifeMs = 40;
// Spans pages, so the save file's share of a batch is several frames of its log.
constexpr std::size_t kBulkBytes = 6000;

// One run's end as the game writes it: preferences and save-file entries, a delete,
// all carrying the run's number.
void WriteRunEnd(int run) {
    Prefs::SetInt("PPAverageCount", run);
    Prefs::SetFloat("PPAverageScore", static_cast<float>(run) / 2.0f);
    SaveFile::Save("TotalRunsValue", run);
    // The letter changes with each run and repeats after 26: run 1 gives 'b', run 2 gives 'c', and
    // run 27 gives 'b' again.
    SaveFile::Save("Bulk", std::string(kBulkBytes, static_cast<char>('a' + run % 26)));
    SaveFile::Save("Runs", std::vector<std::int32_t>(3, run));
    // Odd runs write the key and even runs delete it, so a lost delete shows as clearly as a lost
    // write.
    if (run % 2 == 0) {
        SaveFile::Delete("OddRunOnly");
    } else {
        SaveFile::Save("OddRunOnly", run);
    }
}

// The run whose end both stores hold in full; none when they disagree in any entry.
std::optional<int> RunHeld() {
    // Run 0 stands for empty stores, where the other entries must be missing too. For run 3 they
    // must be 1.5, 6000 times 'd', {3, 3, 3} and a present "OddRunOnly".
    const int run = Prefs::GetInt("PPAverageCount");
    const bool whole =
        Prefs::GetFloat("PPAverageScore") == static_cast<float>(run) / 2.0f &&
        SaveFile::Load("TotalRunsValue", std::int32_t{0}) == run &&
        SaveFile::Load("Bulk", std::string()) ==
            (run == 0 ? "" : std::string(kBulkBytes, static_cast<char>('a' + run % 26))) &&
        SaveFile::Load("Runs", std::vector<std::int32_t>()) ==
            (run == 0 ? std::vector<std::int32_t>() : std::vector<std::int32_t>(3, run)) &&
        SaveFile::Exists("OddRunOnly") == (run % 2 == 1);
    return whole ? std::optional(run) : std::nullopt;
}

// Drops what this process holds of both stores, so the next read opens the files again.
void Reopen() {
    Prefs::ResetForTests();
    SaveFile::ResetForTests();
}

// Folds both ways of ending into one number: the negated signal for a killed child, the exit
// status otherwise. A kill by SIGKILL therefore cannot be mistaken for kChildFailed.
int WaitFor(pid_t child) {
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    if (WIFSIGNALED(status)) {
        return -WTERMSIG(status);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : kChildFailed;
}

// One moment to die at, with the state that the next start must find.
struct KillPoint {
    const char* name;
    std::optional<CommitStep> step;  // none: after the writes, before the commit
    int runAfter;                    // the run both stores hold afterwards
    bool finishedAtStart;            // the next start finishes the batch, and says so
};

// The commit of the preferences is the turning point. Before it run 1 stands; after it run 2 must
// win, even if the save file has yet to catch up. Only the middle case leaves work for the next
// start.
const KillPoint kKillPoints[] = {
    {"before the commit", std::nullopt, 1, false},
    {"between the two commits", CommitStep::PreferencesCommitted, 2, true},
    {"after both commits", CommitStep::SaveFileCommitted, 2, false},
};

// The parameter is an index into kKillPoints.
class StoreTransactionKilled : public ::testing::TestWithParam<int> {};

TEST_P(StoreTransactionKilled, LeavesBothStoresWithAllOfTheBatchOrNone) {
    const KillPoint& point = kKillPoints[GetParam()];
    testsupport::ScopedDataFolder data;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::LogCapture quiet;
        {
            // No call to Commit: leaving the scope normally commits, so run 1 is in both stores
            // before the second batch starts.
            StoreTransaction first;
            WriteRunEnd(1);
        }
        // Set after the first batch so that only the second one is cut off. An empty step equals
        // no CommitStep, so in that case the hook does nothing and the child kills itself below.
        StoreTransaction::SetCommitStepHookForTests([&point](CommitStep step) {
            if (point.step == step) {
                raise(SIGKILL);
            }
        });
        StoreTransaction second;
        WriteRunEnd(2);
        if (!point.step) {
            raise(SIGKILL);
        }
        second.Commit();
        // Reached only if the hook did not fire, which the parent then sees as a normal exit.
        _exit(kChildFailed);
    }
    ASSERT_EQ(WaitFor(child), -SIGKILL);

    // Both captures start before the first read, because that read opens the stores in this
    // process and may finish the cut-off batch, reporting it on standard error.
    engine::LogCapture gameLog;
    testsupport::StandardErrorCapture stderrLines;
    EXPECT_EQ(RunHeld(), point.runAfter);
    EXPECT_EQ(stderrLines.LineCount(), point.finishedAtStart ? 1u : 0u) << stderrLines.Text();
    Reopen();
    EXPECT_EQ(RunHeld(), point.runAfter) << "and it stays so";
    // The count covers both openings, so it stays at 1 only if the second opening found nothing
    // left to finish.
    EXPECT_EQ(stderrLines.LineCount(), point.finishedAtStart ? 1u : 0u) << "finished once";
}

INSTANTIATE_TEST_SUITE_P(AtEachStep, StoreTransactionKilled,
                         ::testing::Range(0, static_cast<int>(std::size(kKillPoints))),
                         [](const ::testing::TestParamInfo<int>& param) {
                             std::string name = kKillPoints[param.param].name;
                             // Spaces are not allowed in a gtest name, so "after both commits"
                             // becomes "after_both_commits".
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// Ends one run after another, each in a batch of its own, starting after the run that the
// preferences hold. A failed commit leaves with an exit status, which the parent tells from the
// kill.
[[noreturn]] void EndRunsForever() {
    engine::LogCapture quiet;
    for (int run = Prefs::GetInt("PPAverageCount") + 1;; ++run) {
        StoreTransaction batch;
        WriteRunEnd(run);
        if (!batch.Commit()) {
            _exit(kChildFailed);
        }
    }
}

TEST(StoreTransaction, ASessionKilledAtAnyMomentNeverSplitsARunsEnd) {
    testsupport::ScopedDataFolder data;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> lifeMs(0, kMaxLifeMs);
    int last = 0;
    for (int round = 0; round < kKillRounds && !::testing::Test::HasFailure(); ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            EndRunsForever();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(lifeMs(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        ASSERT_EQ(WaitFor(child), -SIGKILL) << "round " << round;
        engine::LogCapture gameLog;
        const std::optional<int> held = RunHeld();
        ASSERT_TRUE(held.has_value()) << "round " << round << ": the stores disagree";
        // Equal is allowed, since a session may be killed before it finishes a single run.
        EXPECT_GE(*held, last) << "a committed run's end was lost";
        last = *held;
        // Leaves the parent without open stores at the next fork, so the child opens the files
        // itself.
        Reopen();
    }
    // Empty stores count as run 0 and agree with each other, so without this the test could pass
    // with nothing written.
    EXPECT_GT(last, 0) << "the sessions never got to end a run";
    for (const std::string& name : data.Names()) {
        EXPECT_EQ(name.find("damaged"), std::string::npos) << "a killed writer is no damage";
    }
    for (const std::string& name : data.Names("save")) {
        EXPECT_EQ(name.find("damaged"), std::string::npos) << "a killed writer is no damage";
    }
}

TEST(StoreTransaction, ReadsInsideSeeTheBatchAndAThrowRollsBothStoresBack) {
    testsupport::ScopedDataFolder data;
    {
        StoreTransaction batch;
        WriteRunEnd(1);
    }
    // The exception destroys the batch while the stack unwinds. That rolls it back, whereas the
    // scope above ended normally and was committed.
    try {
        StoreTransaction batch;
        WriteRunEnd(2);
        EXPECT_EQ(RunHeld(), 2) << "the batch reads its own writes";
        throw std::runtime_error("the run's end failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(RunHeld(), 1) << "in memory";
    Reopen();
    EXPECT_EQ(RunHeld(), 1) << "on disk";
}

TEST(StoreTransaction, AScopeInsideAnotherIsPartOfIt) {
    testsupport::ScopedDataFolder data;
    {
        StoreTransaction outer;
        {
            StoreTransaction inner;
            WriteRunEnd(1);
            // An inner Commit answers true without settling anything; the outer rollback still
            // takes run 1 away.
            EXPECT_TRUE(inner.Commit()) << "left to the outer scope";
        }
        outer.Rollback();
    }
    EXPECT_EQ(RunHeld(), 0);
    Reopen();
    EXPECT_EQ(RunHeld(), 0);
}

// The delayed stat save writes from a worker: it waits for the batch instead of
// writing into it, so a batch rolled back does not take the worker's writes along.
TEST(StoreTransaction, AnotherThreadWaitsForTheBatchAndIsNotPartOfIt) {
    testsupport::ScopedDataFolder data;
    std::atomic<bool> workerDone{false};
    // Declared outside the batch's scope so that it can be joined afterwards. Joining inside would
    // hang, as the worker waits for the batch to end.
    std::thread worker;
    {
        StoreTransaction batch;
        WriteRunEnd(1);
        worker = std::thread([&workerDone] {
            SaveFile::Save("WorkerValue", 7);
            Prefs::SetInt("WorkerPref", 8);
            workerDone = true;
        });
        // Gives the worker time to reach its first save. A slow worker only leaves the flag false,
        // so the delay cannot make the check fail by mistake.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(workerDone.load()) << "the worker wrote into an open batch";
        batch.Rollback();
    }
    worker.join();
    Reopen();
    // The batch is gone, while the two values from the worker, written after it ended, are there.
    EXPECT_EQ(RunHeld(), 0);
    EXPECT_EQ(SaveFile::Load("WorkerValue", std::int32_t{0}), 7);
    EXPECT_EQ(Prefs::GetInt("WorkerPref"), 8);
}

// A batch cut off between its commits is finished when the save file opens; deleting
// every save at that moment must not bring the batch back afterwards.
TEST(StoreTransaction, ABatchCutOffAndThenDeletedStaysDeleted) {
    testsupport::ScopedDataFolder data;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::LogCapture quiet;
        // Cuts the batch off after the preferences are committed and before the save file is, the
        // one point where work is left over.
        StoreTransaction::SetCommitStepHookForTests([](CommitStep step) {
            if (step == CommitStep::PreferencesCommitted) {
                raise(SIGKILL);
            }
        });
        StoreTransaction batch;
        WriteRunEnd(1);
        batch.Commit();
        _exit(kChildFailed);
    }
    ASSERT_EQ(WaitFor(child), -SIGKILL);
    engine::LogCapture gameLog;
    // The first use of the save file in this process, so the leftover batch is still waiting when
    // the delete is asked for.
    EXPECT_TRUE(SaveFile::DeleteAll());
    Prefs::DeleteAll();
    // Opening again is when a leftover batch would be finished. Had any record of it survived the
    // deletes, run 1 would reappear in the checks below.
    Reopen();
    EXPECT_FALSE(SaveFile::Exists("TotalRunsValue"));
    EXPECT_FALSE(Prefs::HasKey("PPAverageCount"));
}

}  // namespace
}  // namespace savefile
