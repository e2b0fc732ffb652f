// The main of every benchmark program: Google Benchmark's own, except that the exit status
// says whether every benchmark measured what it is meant to. A benchmark that ends with an
// error (the library prints it and carries on) or a filter that selects nothing fails the
// program, so a broken benchmark cannot pass unnoticed in the test suite or in scripts/bench.
#include <cstdio>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {

class FailureCountingReporter final : public benchmark::ConsoleReporter {
  public:
    // Colours only for a person at a terminal, not in a log or a pipe.
    FailureCountingReporter()
        : benchmark::ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                ++failures;
            }
        }
        benchmark::ConsoleReporter::ReportRuns(runs);
    }
    int failures = 0;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    FailureCountingReporter reporter;
    const std::size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (ran == 0) {
        std::fprintf(stderr, "no benchmark ran\n");
        return 1;
    }
    if (reporter.failures > 0) {
        std::fprintf(stderr, "%d benchmark(s) did not measure what they are meant to\n",
                     reporter.failures);
        return 1;
    }
    return 0;
}
