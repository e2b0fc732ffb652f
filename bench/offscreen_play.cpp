// The game as a player sees it: the real scene drawn offscreen by the OpenGL backend (Mesa's
// software renderer on a machine without a GPU) while the bot plays, frame after frame on a
// 60 Hz manual clock. Per window size it reports the median and 99th percentile of 1,000 frame
// times (game and drawing to the last pixel, no swap), the cold start (opening the window,
// compiling the shaders, building the scene and drawing the first frame) and the process's peak
// memory. It fails when the bot's run has not started by the measurement, or a frame of it
// draws nothing.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/Presentation.h"
#include "bench/support/BenchRun.h"
#include "game/gameplay/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/math/Random.h"
#include "platform/engine/render/GlRenderer.h"
#include "platform/engine/render/Window.h"
#include "platform/engine/time/ManualClock.h"
#include "tests/support/ScopedDataFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr std::uint64_t kSeed = 11;
const int kMeasuredFrames = static_cast<int>(bench::BenchRun::Pick(1000, 10));
const int kWarmUpFrames = static_cast<int>(bench::BenchRun::Pick(60, 30));

double Milliseconds(Clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports kilobytes
}

void BM_OffscreenPlay(benchmark::State& state) {
    testsupport::ScopedDataFolder data;
    engine::Log::SetEnabled(false);
    engine::Random::InitState(kSeed);
    const auto coldStart = Clock::now();

    engine::render::WindowOptions options;
    options.width = static_cast<int>(state.range(0));
    options.height = static_cast<int>(state.range(1));
    options.offscreen = true;
    options.highDpi = false;
    auto window = engine::render::Window::Create(options);
    if (!window) {
        state.SkipWithError(window.Error().c_str());
        return;
    }
    auto renderer = engine::render::GlRenderer::Create(window.Value()->api());
    if (!renderer) {
        state.SkipWithError(renderer.Error().c_str());
        return;
    }
    const engine::render::GlRenderer& drawing = *renderer.Value();
    auto clock = std::make_unique<engine::ManualClock>();
    engine::ManualClock& manual = *clock;
    {
        engine::Engine engine(std::move(clock));
        Kestrow::Pelloran::App::InstallPresentation(engine, std::move(renderer.Value()));
        Kestrow::Pelloran::App::Options play;
        play.autoplaySkill = 1.0;
        std::string error;
        Kestrow::Pelloran::App::Session session;
        if (!Kestrow::Pelloran::App::LoadGameSession(
                engine, play, kSeed, Kestrow::Pelloran::App::RunDriver::StartMode::AtOnce, session,
                error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // The renderer waits for the GPU at the end of an offscreen frame: the frame counts
        // until the picture is drawn, not when it is queued.
        auto step = [&] {
            manual.Advance(kFrameSeconds);
            engine.Tick();
        };
        step();
        const double coldStartMs = Milliseconds(Clock::now() - coldStart);
        for (int i = 0; i < kWarmUpFrames; ++i) {
            step();
        }

        const auto* manager = Kestrow::Pelloran::Gameplay::GameManager::instance.get();
        if (manager == nullptr || !manager->gameStarted) {
            state.SkipWithError("the bot's run had not started when the measurement began");
            engine::Input::SetSource(nullptr);
            return;
        }

        std::vector<double> frames;
        frames.reserve(static_cast<std::size_t>(kMeasuredFrames));
        std::size_t emptyFrames = 0;
        for (auto _ : state) {
            frames.clear();
            for (int i = 0; i < kMeasuredFrames; ++i) {
                const auto start = Clock::now();
                step();
                frames.push_back(Milliseconds(Clock::now() - start));
                if (drawing.lastDrawCount() == 0) {
                    ++emptyFrames;
                }
            }
        }
        if (emptyFrames > 0) {
            state.SkipWithError("a measured frame drew no bar: the game is not on screen");
            engine::Input::SetSource(nullptr);
            return;
        }
        std::sort(frames.begin(), frames.end());
        state.counters["median_ms"] = frames[frames.size() / 2];
        state.counters["p99_ms"] = frames[frames.size() * 99 / 100];
        state.counters["cold_start_ms"] = coldStartMs;
        state.counters["peak_MB"] = PeakMegabytes();
        engine::Input::SetSource(nullptr);
    }
}

// A smoke test draws the smaller window only.
void WindowSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Args({540, 960});
    if (!bench::BenchRun::Smoke()) {
        benchmark->Args({1080, 1920});
    }
}

BENCHMARK(BM_OffscreenPlay)->Apply(WindowSizes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
