// The cost of the platform stand-ins the run calls during play: an analytics event appended
// to its file, and a sound played through the audio facade, with the heap allocations each
// call makes once warmed up (every operator new of the process is counted).
#include <cstddef>

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/audio/Audio.h"
#include "tests/support/ScopedDataFolder.h"

namespace {

// Events before measuring, so the file is open and the line buffer has grown to size.
constexpr int kWarmUpCalls = 16;

// A data folder of its own for the run of one benchmark; the analytics file is closed before
// the folder goes.
class BenchDataFolder {
  public:
    ~BenchDataFolder() { analytics::AnalyticsService::Close(); }

  private:
    testsupport::ScopedDataFolder folder;
};

void ReportAllocations(benchmark::State& state, std::size_t allocated) {
    state.counters["allocs/call"] =
        static_cast<double>(allocated) / static_cast<double>(state.iterations());
}

// The run controller's "Score:N" event at game over, the most frequent event with a value.
void BM_AnalyticsDesignEventWithValue(benchmark::State& state) {
    const BenchDataFolder data;
    for (int i = 0; i < kWarmUpCalls; ++i) {
        analytics::AnalyticsService::DesignEvent("Score:10", 12.0f);
    }
    std::size_t allocated = 0;
    float score = 0.0f;
    for (auto _ : state) {
        const std::size_t before = bench::AllocationCount();
        analytics::AnalyticsService::DesignEvent("Score:10", score);
        allocated += bench::AllocationCount() - before;
        score += 1.0f;
    }
    ReportAllocations(state, allocated);
}
BENCHMARK(BM_AnalyticsDesignEventWithValue);

// The pickup's resource event, the longest line the run writes.
void BM_AnalyticsResourceEvent(benchmark::State& state) {
    const BenchDataFolder data;
    for (int i = 0; i < kWarmUpCalls; ++i) {
        analytics::AnalyticsService::ResourceEvent(analytics::ResourceFlow::Source, "currency",
                                                   5.0f, "pickup", "currencyPickup");
    }
    std::size_t allocated = 0;
    for (auto _ : state) {
        const std::size_t before = bench::AllocationCount();
        analytics::AnalyticsService::ResourceEvent(analytics::ResourceFlow::Source, "currency",
                                                   5.0f, "pickup", "currencyPickup");
        allocated += bench::AllocationCount() - before;
    }
    ReportAllocations(state, allocated);
}
BENCHMARK(BM_AnalyticsResourceEvent);

// A perfect landing: the chime's pitch rises, then it plays, into the recording backend.
void BM_AudioPitchAndPlay(benchmark::State& state) {
    audio::Audio::Reset();
    for (int i = 0; i < kWarmUpCalls; ++i) {
        audio::Audio::SetPitch("Perfect", 1.0f);
        audio::Audio::Play("Perfect");
        audio::Audio::Play("ScoreIndicatorHighscore");
    }
    std::size_t allocated = 0;
    float pitch = 1.0f;
    constexpr float kPitchStep = 0.05f;
    constexpr float kPitchMax = 2.0f;
    for (auto _ : state) {
        const std::size_t before = bench::AllocationCount();
        audio::Audio::SetPitch("Perfect", pitch);
        audio::Audio::Play("Perfect");
        audio::Audio::Play("ScoreIndicatorHighscore");
        allocated += bench::AllocationCount() - before;
        pitch = pitch >= kPitchMax ? 1.0f : pitch + kPitchStep;
    }
    ReportAllocations(state, allocated);
    audio::Audio::Reset();
}
BENCHMARK(BM_AudioPitchAndPlay);

}  // namespace
