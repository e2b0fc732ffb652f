// The floor the game's frames and start are measured against: an empty SDL2 + OpenGL program
// that opens an offscreen window (SDL's offscreen driver over EGL, as bench_offscreen_play
// does), then only clears and presents. Per window size it reports what bench_offscreen_play
// reports, counted the same way: the median and 99th percentile of 1,000 frame times (each
// waits for the GPU with glFinish), the cold start (video up, the window and its context
// made, the first frame drawn) and the process's peak memory.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include "bench/support/BenchRun.h"

namespace {

using Clock = std::chrono::steady_clock;

const int kMeasuredFrames = static_cast<int>(bench::BenchRun::Pick(1000, 10));
const int kWarmUpFrames = static_cast<int>(bench::BenchRun::Pick(60, 2));
// The context the game asks for: GL 3.3 core with a 24-bit depth buffer.
constexpr int kGlMajor = 3;
constexpr int kGlMinor = 3;
constexpr int kDepthBits = 24;
constexpr int kShades = 256;

double Milliseconds(Clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports kilobytes
}

void BM_Floor(benchmark::State& state) {
    const auto coldStart = Clock::now();
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        bench::BenchRun::Fail(state, std::string("no video: ") + SDL_GetError());
        return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kGlMajor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlMinor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, kDepthBits);
    SDL_Window* window = SDL_CreateWindow("floor", 0, 0, static_cast<int>(state.range(0)),
                                          static_cast<int>(state.range(1)), SDL_WINDOW_OPENGL);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        bench::BenchRun::Fail(state, std::string("no GL context: ") + SDL_GetError());
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    SDL_GL_SetSwapInterval(0);
    glViewport(0, 0, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // A colour that changes every frame, so no driver can skip a clear as unchanged.
    int frame = 0;
    auto step = [&] {
        const float shade = static_cast<float>(frame++ % kShades) / static_cast<float>(kShades - 1);
        glClearColor(shade, 0.5f, 1.0f - shade, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        glFinish();
    };
    step();
    const double coldStartMs = Milliseconds(Clock::now() - coldStart);
    for (int i = 0; i < kWarmUpFrames; ++i) {
        step();
    }
    std::vector<double> frames;
    frames.reserve(static_cast<std::size_t>(kMeasuredFrames));
    for (auto _ : state) {
        frames.clear();
        for (int i = 0; i < kMeasuredFrames; ++i) {
            const auto start = Clock::now();
            step();
            frames.push_back(Milliseconds(Clock::now() - start));
        }
    }
    const bool cleared = glGetError() == GL_NO_ERROR;
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!cleared || frames.empty()) {
        bench::BenchRun::Fail(state, "the floor's frames did not clear and present");
        return;
    }
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p99_ms"] = frames[frames.size() * 99 / 100];
    state.counters["cold_start_ms"] = coldStartMs;
    state.counters["peak_MB"] = PeakMegabytes();
}

// A smoke test draws the smaller window only.
void WindowSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Args({540, 960});
    if (!bench::BenchRun::Smoke()) {
        benchmark->Args({1080, 1920});
    }
}

BENCHMARK(BM_Floor)->Apply(WindowSizes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
