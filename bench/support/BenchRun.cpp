/*
 * Decides once per process, from the environment, whether this is a smoke test (unset, empty or
 * "0" means no), and marks failed benchmarks.
 */
#include "bench/support/BenchRun.h"

#include <cstdlib>
#include <string_view>

namespace bench {

bool BenchRun::Smoke() {
    static const bool smoke = [] {
        const char* value = std::getenv("PELLORAN_BENCH_SMOKE");
        return value != nullptr && std::string_view(value) != "" && std::string_view(value) != "0";
    }();
    return smoke;
}

void BenchRun::Fail(benchmark::State& state, const std::string& why) {
    state.SkipWithError(why.c_str());
}

}  // namespace bench
