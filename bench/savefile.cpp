// What a save costs: one save-file write, a batch of 100, a read, and one
// preference-store set. Every write goes to a WAL file with synchronous=NORMAL,
// in a temporary folder on the disk the tests use.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "platform/engine/store/PreferenceStore.h"
#include "platform/savefile/SaveFileStore.h"
#include "platform/savefile/Writer.h"

namespace {

namespace fs = std::filesystem;

// Writes cycle over this many keys, as a stat save does over its stats.
constexpr int kKeys = 100;
// The batch benchmark uses its loop index as the key index with no wrap, so this must not exceed
// kKeys.
constexpr int kBatchSize = 100;

class TempFolder {
  public:
    TempFolder() {
        // mkdtemp swaps the six X's for unique characters inside this very buffer, so the string
        // has to be a mutable copy. The path is taken over only on success and otherwise stays
        // empty.
        std::string pattern = (fs::temp_directory_path() / "pelloran-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path = pattern;
        }
    }
    ~TempFolder() {
        std::error_code error;
        // The overload with an error code reports a failed removal there instead of throwing, as
        // an exception leaving a destructor would end the program.
        fs::remove_all(path, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    fs::path path;
};

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) {
        keys.push_back("Stat" + std::to_string(i) + "Value");
    }
    return keys;
}

void BM_SaveFileWrite(benchmark::State& state) {
    TempFolder folder;
    // Declared after the folder, so destroyed before it: the store is gone when its files are
    // removed. The other benchmarks here keep the same order.
    std::unique_ptr<savefile::SaveFileStore> store = savefile::SaveFileStore::Open(folder.path);
    const std::vector<std::string> keys = Keys();
    int counter = 0;
    for (auto _ : state) {
        // After the first 100 passes each save replaces an older value: pass 250 writes 250 under
        // Stat50Value, where pass 150 had left 150.
        benchmark::DoNotOptimize(
            store->Save(keys[static_cast<std::size_t>(counter % kKeys)], counter));
        ++counter;
    }
}
BENCHMARK(BM_SaveFileWrite);

void BM_SaveFileBatchOf100(benchmark::State& state) {
    TempFolder folder;
    std::unique_ptr<savefile::SaveFileStore> store = savefile::SaveFileStore::Open(folder.path);
    const std::vector<std::string> keys = Keys();
    int counter = 0;
    for (auto _ : state) {
        const bool written = store->WriteBatch([&](savefile::Writer& writer) {
            for (int i = 0; i < kBatchSize; ++i) {
                writer.Save(keys[static_cast<std::size_t>(i)], counter);
            }
        });
        benchmark::DoNotOptimize(written);
        ++counter;
    }
    // Counts single saves rather than batches, so 20 batches are reported as 2,000 items and the
    // item rate compares with the one-save benchmark.
    state.SetItemsProcessed(state.iterations() * kBatchSize);
}
BENCHMARK(BM_SaveFileBatchOf100);

void BM_SaveFileRead(benchmark::State& state) {
    TempFolder folder;
    std::unique_ptr<savefile::SaveFileStore> store = savefile::SaveFileStore::Open(folder.path);
    const std::vector<std::string> keys = Keys();
    // Fills the store before timing starts, so that each key the loop loads has been saved.
    for (int i = 0; i < kKeys; ++i) {
        store->Save(keys[static_cast<std::size_t>(i)], i);
    }
    int counter = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            store->Load<std::int32_t>(keys[static_cast<std::size_t>(counter % kKeys)]));
        ++counter;
    }
}
BENCHMARK(BM_SaveFileRead);

void BM_PreferenceSet(benchmark::State& state) {
    TempFolder folder;
    std::unique_ptr<engine::PreferenceStore> store =
        engine::PreferenceStore::Open(folder.path / "prefs.db");
    const std::vector<std::string> keys = Keys();
    int counter = 0;
    for (auto _ : state) {
        store->SetInt(keys[static_cast<std::size_t>(counter % kKeys)], counter);
        ++counter;
    }
}
BENCHMARK(BM_PreferenceSet);

}  // namespace
