/*
 * Forks a child that writes counters into a save store without pause, kills it after a random few
 * milliseconds, and then opens the same folder in the parent to see what survived. Each value is
 * built from its counter alone, so a reader can rebuild the expected value and tell a whole write
 * from a torn one. The folder carries over between rounds, so the next writer resumes from the
 * stored batch counter and the counters found must not fall. The fixed order of the writes is what
 * lets the checks bound how far the kinds may lie apart.
 */
#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/engine/Log.h"
#include "platform/engine/store/SqliteDatabase.h"
#include "platform/savefile/SaveFileStore.h"
#include "platform/savefile/Writer.h"
#include "tests/support/SaveRecords.h"
#include "tests/support/ScopedDataFolder.h"

namespace savefile {
namespace {

namespace fs = std::filesystem;
using testsupport::Timing;

// Rounds of writer-killing; together they stay within a few seconds.
constexpr int kRounds = 40;
// How long a writer runs before it is killed, in milliseconds: from before its
// first write up to many writes in.
constexpr int kMaxLifeMs = 60;
// Values big enough to span database pages, so a torn write would show.
constexpr int kTextRepeats = 400;
constexpr std::size_t kArrayLength = 600;
// The child's exit status when it could not run its loop at all.
constexpr int kChildFailed = 3;

std::string Text(int counter) {
    std::string text;
    for (int i = 0; i < kTextRepeats; ++i) {
        text += "v" + std::to_string(counter) + ";";
    }
    return text;
}

// Takes the number between the leading 'v' and the first ';', then rebuilds the full text from it
// and compares. A text that starts "v12;" gives 12 only if all 400 repeats say 12; one cut short
// or mixed from two counters gives none.
std::optional<int> CounterOfText(const std::string& text) {
    const std::size_t end = text.find(';');
    if (text.size() < 2 || text[0] != 'v' || end == std::string::npos) {
        return std::nullopt;
    }
    const int counter = std::stoi(text.substr(1, end - 1));
    return Text(counter) == text ? std::optional(counter) : std::nullopt;
}

// The size test comes first because front() must not be called on an empty vector.
std::optional<int> CounterOfArray(const std::vector<std::int32_t>& values) {
    if (values.size() != kArrayLength || std::count(values.begin(), values.end(), values.front()) !=
                                             static_cast<std::ptrdiff_t>(kArrayLength)) {
        return std::nullopt;
    }
    return values.front();
}

Timing TimingOf(int counter) {
    const float value = static_cast<float>(counter);
    return {value, value, value, value, value, value};
}

// Each round the writer goes on after the last counter it wrote in full, in a fixed
// order: single writes of three kinds, then one batch of four entries.
[[noreturn]] void WriteForever(const fs::path& folder) {
    std::unique_ptr<SaveFileStore> store = SaveFileStore::Open(folder);
    // "batch/int" is part of the last step of a round, so its counter finished every step. If the
    // kill came after "single" 8 but before the batch, the next writer reads 7 and writes 8 again.
    // An empty store gives 0 and starts at 1.
    for (int counter = store->Load("batch/int", std::int32_t{0}) + 1;; ++counter) {
        // The chain stops at the first failed write, so a later kind cannot get ahead of an
        // earlier one.
        const bool written =
            store->Save("single", counter) && store->Save("text", Text(counter)) &&
            store->Save("array", std::vector<std::int32_t>(kArrayLength, counter)) &&
            store->WriteBatch([counter](Writer& w) {
                w.Save("batch/int", counter);
                w.Save("batch/text", Text(counter));
                w.Save("batch/array", std::vector<std::int32_t>(kArrayLength, counter));
                w.Save("batch/record", TimingOf(counter));
            });
        if (!written) {
            // _exit skips the exit handlers and stdio buffers copied from the parent at the fork.
            // The parent sees a normal exit instead of a signal and fails the round.
            _exit(kChildFailed);
        }
    }
}

// The counter found for each kind of write: 0 when the entry is missing, -1 when a text or array
// is torn.
struct Found {
    int single = 0;
    int text = 0;
    int array = 0;
    int batch = 0;
};

// Every value must be one that was written, whole; the batch all of one counter.
Found CheckStore(const fs::path& folder) {
    // Set up before the store opens, so complaints made while opening count as well.
    engine::LogCapture capture;
    std::unique_ptr<SaveFileStore> store = SaveFileStore::Open(folder);
    Found found;
    found.single = store->Load("single", std::int32_t{0});
    if (const auto text = store->Load<std::string>("text")) {
        const std::optional<int> counter = CounterOfText(*text);
        EXPECT_TRUE(counter.has_value()) << "torn text";
        found.text = counter.value_or(-1);
    }
    if (const auto array = store->Load<std::vector<std::int32_t>>("array")) {
        const std::optional<int> counter = CounterOfArray(*array);
        EXPECT_TRUE(counter.has_value()) << "torn array";
        found.array = counter.value_or(-1);
    }
    const std::optional<std::int32_t> batchInt = store->Load<std::int32_t>("batch/int");
    const std::optional<std::string> batchText = store->Load<std::string>("batch/text");
    const auto batchArray = store->Load<std::vector<std::int32_t>>("batch/array");
    const std::optional<Timing> batchRecord = store->Load<Timing>("batch/record");
    // Comparing each entry with the first shows that the four are present or missing together.
    // Before the first batch all are missing and found.batch stays 0.
    EXPECT_EQ(batchInt.has_value(), batchText.has_value());
    EXPECT_EQ(batchInt.has_value(), batchArray.has_value());
    EXPECT_EQ(batchInt.has_value(), batchRecord.has_value());
    if (batchInt && batchText && batchArray && batchRecord) {
        found.batch = *batchInt;
        EXPECT_EQ(CounterOfText(*batchText), found.batch) << "a batch is all or nothing";
        EXPECT_EQ(CounterOfArray(*batchArray), found.batch) << "a batch is all or nothing";
        EXPECT_EQ(*batchRecord, TimingOf(found.batch)) << "a batch is all or nothing";
    }
    // The message is evaluated only when the check fails, so front() is not reached on an empty
    // list.
    EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front().text;
    return found;
}

// Answers "ok" for a sound database. Errors come back as text too, so the caller's comparison
// fails and shows the cause.
std::string IntegrityOf(const fs::path& file) {
    auto db = engine::SqliteDatabase::Open(file, engine::SqliteOpenMode::ReadWrite);
    if (!db.Ok()) {
        return db.Error().message;
    }
    engine::SqliteResult<std::string> check = db.Value()->QueryText("PRAGMA integrity_check");
    return check.Ok() ? check.Value() : check.Error().message;
}

TEST(SaveFileCrash, AWriterKilledAtAnyMomentLeavesOnlyWholeValues) {
    testsupport::ScopedDataFolder data;
    const fs::path folder = data.Path() / "save";
    // The seed goes into the trace so that the same delays can be drawn again.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> lifeMs(0, kMaxLifeMs);
    Found last;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // CheckStore has closed its store by the next fork. An SQLite connection must not be
        // carried over into a child process.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            WriteForever(folder);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(lifeMs(random)));
        // This also succeeds on a child that has exited but was not yet waited for; only the wait
        // status below tells the two cases apart.
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;

        const Found found = CheckStore(folder);
        // Written in order single, text, array, batch: each lags at most one behind.
        EXPECT_GE(found.single, last.single) << "a committed write was lost";
        // Killed right after "text" 9, the store holds single 9, text 9, array 8 and batch 8.
        EXPECT_TRUE(found.text == found.single || found.text == found.single - 1);
        EXPECT_TRUE(found.array == found.text || found.array == found.text - 1);
        EXPECT_TRUE(found.batch == found.array || found.batch == found.array - 1);
        // A very early kill can come before the file exists, which is no failure.
        if (fs::exists(folder / "save.db")) {
            EXPECT_EQ(IntegrityOf(folder / "save.db"), "ok");
        }
        last = found;
        if (::testing::Test::HasFailure()) {
            break;
        }
    }
    // Counters that stay at 0 would pass the checks in the loop, so this makes sure something was
    // written.
    EXPECT_GT(last.single, 0) << "the writers never got to write";
    EXPECT_EQ(data.Names("save"), (std::vector<std::string>{"save.db"}))
        << "nothing was taken for damage and moved aside";
}

}  // namespace
}  // namespace savefile
