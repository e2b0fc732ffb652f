#pragma once

#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

namespace bench {

// How the benchmark programs run: in full (the default, what scripts/bench measures) or as a
// smoke test (PELLORAN_BENCH_SMOKE=1, what the test suite runs), where every benchmark plays a
// few iterations of a small case only to prove that it still measures what it says.
class BenchRun {
  public:
    BenchRun() = delete;

    static bool Smoke();

    // `full` in a full run, `smoke` in a smoke test: iteration and frame counts, tower sizes.
    static std::int64_t Pick(std::int64_t full, std::int64_t smoke) {
        return Smoke() ? smoke : full;
    }

    // Ends the benchmark as failed: the program then exits with a failure status, so a scene
    // that no longer does what the benchmark measures fails its smoke test instead of
    // printing figures of something else.
    static void Fail(benchmark::State& state, const std::string& why);
};

// Registers each size as an argument of a benchmark, or only the first (the smallest) in a
// smoke test: BENCHMARK(BM_X)->Apply(bench::FirstInSmoke<100, 10'000>).
template <std::int64_t First, std::int64_t... Rest>
void FirstInSmoke(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(First);
    if (!BenchRun::Smoke()) {
        (benchmark->Arg(Rest), ...);
    }
}

}  // namespace bench
