// The game as a player sees it: the real scene drawn offscreen by the OpenGL backend (Mesa's
// software renderer on a machine without a GPU) while the bot plays, frame after frame on a
// 60 Hz manual clock. Per window size it reports the median and 99th percentile of 1,000 frame
// times (game and drawing to the last pixel, no swap), the cold start (opening the window,
// compiling the shaders, building the scene and drawing the first frame) and the process's peak
// memory.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/Presentation.h"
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
constexpr int kMeasuredFrames = 1000;
constexpr int kWarmUpFrames = 60;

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
        // glFinish: the frame counts until the picture is drawn, not when it is queued.
        auto step = [&] {
            manual.Advance(kFrameSeconds);
            engine.Tick();
            glFinish();
        };
        step();
        const double coldStartMs = Milliseconds(Clock::now() - coldStart);
        for (int i = 0; i < kWarmUpFrames; ++i) {
            step();
        }

        std::vector<double> frames;
        frames.reserve(kMeasuredFrames);
        for (auto _ : state) {
            frames.clear();
            for (int i = 0; i < kMeasuredFrames; ++i) {
                const auto start = Clock::now();
                step();
                frames.push_back(Milliseconds(Clock::now() - start));
            }
        }
        std::sort(frames.begin(), frames.end());
        state.counters["median_ms"] = frames[frames.size() / 2];
        state.counters["p99_ms"] = frames[frames.size() * 99 / 100];
        state.counters["cold_start_ms"] = coldStartMs;
        state.counters["peak_MB"] = PeakMegabytes();
        engine::Input::SetSource(nullptr);
    }
}

BENCHMARK(BM_OffscreenPlay)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
