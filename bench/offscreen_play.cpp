// The game as a player sees it: the real scene drawn offscreen by the OpenGL backend (Mesa's
// software renderer on a machine without a GPU) while the bot plays, frame after frame on a
// 60 Hz manual clock. Per window size it reports the median and 99th percentile of 1,000 frame
// times (game and drawing to the last pixel, no swap), the median CPU time of the main thread
// in a frame and of the UI's fill within it, the start straight into the game (opening the
// window, building the game scene and drawing its first frame, with the driver already started
// by the cold start below) and the process's peak memory. It fails when the bot's run has not
// started by the measurement, or a frame of it draws nothing.
//
// The main menu is measured the same way, nobody touching it: it fails when a run has started
// or the menu draws no UI.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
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
#include "platform/engine/render/RenderWorld.h"
#include "platform/engine/render/Window.h"
#include "platform/engine/time/ManualClock.h"
#include "platform/engine/ui/UiSystem.h"
#include "scenes/LoadingScene.h"
#include "tests/support/ScopedDataFolder.h"

namespace {

using Clock = std::chrono::steady_clock;
using StartMode = Kestrow::Pelloran::App::RunDriver::StartMode;

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr std::uint64_t kSeed = 11;
const int kMeasuredFrames = static_cast<int>(bench::BenchRun::Pick(1000, 10));
const int kWarmUpFrames = static_cast<int>(bench::BenchRun::Pick(60, 30));
// The loading screen and the fade into the menu are over by then (assets/loading.json).
constexpr int kMenuSettleFrames = 180;

double Milliseconds(Clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

// The main thread's own CPU: the game, the UI and the driver's work on it, not its drawing
// threads nor the wait for them.
double ThreadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports kilobytes
}

double Median(std::vector<double>& values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// What a measured frame showed, for the checks that the scene is the one measured.
struct Shown {
    bool runStarted = false;
    std::size_t emptyWorlds = 0;
    std::size_t emptyUis = 0;
};

// The offscreen window of the benchmark's size (its two arguments) and a renderer in it; none,
// with the benchmark failed, when either cannot be made.
struct Offscreen {
    std::unique_ptr<engine::render::Window> window;
    std::unique_ptr<engine::render::GlRenderer> renderer;
};

std::optional<Offscreen> OpenOffscreen(benchmark::State& state) {
    engine::render::WindowOptions options;
    options.width = static_cast<int>(state.range(0));
    options.height = static_cast<int>(state.range(1));
    options.offscreen = true;
    options.highDpi = false;
    auto window = engine::render::Window::Create(options);
    if (!window) {
        state.SkipWithError(window.Error().c_str());
        return std::nullopt;
    }
    auto renderer = engine::render::GlRenderer::Create(window.Value()->api());
    if (!renderer) {
        state.SkipWithError(renderer.Error().c_str());
        return std::nullopt;
    }
    return Offscreen{std::move(window.Value()), std::move(renderer.Value())};
}

// The real scene offscreen, started as `mode` says (the bot plays with AtOnce; ByMenus leaves
// the main menu up, untouched), measured for kMeasuredFrames frames after `settleFrames`.
void MeasureScene(benchmark::State& state, StartMode mode, int settleFrames,
                  const std::function<const char*(const Shown&)>& fault) {
    testsupport::ScopedDataFolder data;
    engine::Log::SetEnabled(false);
    engine::Random::InitState(kSeed);
    const auto coldStart = Clock::now();

    std::optional<Offscreen> offscreen = OpenOffscreen(state);
    if (!offscreen) {
        return;
    }
    const engine::render::GlRenderer& drawing = *offscreen->renderer;
    auto clock = std::make_unique<engine::ManualClock>();
    engine::ManualClock& manual = *clock;
    {
        engine::Engine engine(std::move(clock));
        engine::render::RenderWorld& world =
            Kestrow::Pelloran::App::InstallPresentation(engine, std::move(offscreen->renderer));
        // The UI's part of a frame, timed inside the renderer's call for it.
        double uiFillMs = 0.0;
        std::size_t uiCommands = 0;
        world.SetUiDrawCallback(
            [&](const engine::render::Viewport& viewport, engine::ui::UiDrawList& list) {
                const auto start = Clock::now();
                engine::ui::UiSystem::Fill(viewport, list);
                uiFillMs = Milliseconds(Clock::now() - start);
                uiCommands = list.commands.size();
            });
        Kestrow::Pelloran::App::Options play;
        if (mode == StartMode::AtOnce) {
            play.autoplaySkill = 1.0;
        }
        std::string error;
        Kestrow::Pelloran::App::Session session;
        if (!Kestrow::Pelloran::App::LoadGameSession(engine, play, kSeed, mode, session, error)) {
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
        for (int i = 0; i < settleFrames; ++i) {
            step();
        }

        std::vector<double> frames;
        std::vector<double> cpu;
        std::vector<double> ui;
        frames.reserve(static_cast<std::size_t>(kMeasuredFrames));
        cpu.reserve(static_cast<std::size_t>(kMeasuredFrames));
        ui.reserve(static_cast<std::size_t>(kMeasuredFrames));
        Shown shown;
        for (auto _ : state) {
            frames.clear();
            cpu.clear();
            ui.clear();
            for (int i = 0; i < kMeasuredFrames; ++i) {
                const auto start = Clock::now();
                const double cpuStart = ThreadCpuMilliseconds();
                step();
                cpu.push_back(ThreadCpuMilliseconds() - cpuStart);
                frames.push_back(Milliseconds(Clock::now() - start));
                ui.push_back(uiFillMs);
                if (drawing.lastDrawCount() == 0) {
                    ++shown.emptyWorlds;
                }
                if (uiCommands == 0) {
                    ++shown.emptyUis;
                }
            }
        }
        const auto* manager = Kestrow::Pelloran::Gameplay::GameManager::instance.get();
        shown.runStarted = manager != nullptr && manager->gameStarted;
        engine::Input::SetSource(nullptr);
        if (const char* why = fault(shown)) {
            bench::BenchRun::Fail(state, why);
            return;
        }
        std::sort(frames.begin(), frames.end());
        state.counters["median_ms"] = frames[frames.size() / 2];
        state.counters["p99_ms"] = frames[frames.size() * 99 / 100];
        state.counters["main_cpu_ms"] = Median(cpu);
        state.counters["ui_fill_us"] = Median(ui) * 1e3;
        state.counters["cold_start_ms"] = coldStartMs;
        state.counters["peak_MB"] = PeakMegabytes();
    }
}

void BM_OffscreenPlay(benchmark::State& state) {
    MeasureScene(state, StartMode::AtOnce, kWarmUpFrames, [](const Shown& shown) -> const char* {
        if (!shown.runStarted) {
            return "the bot's run had not started by the end of the measurement";
        }
        return shown.emptyWorlds > 0 ? "a measured frame drew no bar: the game is not on screen"
                                     : nullptr;
    });
}

void BM_OffscreenMenu(benchmark::State& state) {
    MeasureScene(state, StartMode::ByMenus, kMenuSettleFrames,
                 [](const Shown& shown) -> const char* {
                     if (shown.runStarted) {
                         return "a run started: the main menu is not what was measured";
                     }
                     if (shown.emptyUis > 0) {
                         return "a measured frame drew no UI: the main menu is not on screen";
                     }
                     return shown.emptyWorlds > 0 ? "a measured frame drew no world" : nullptr;
                 });
}

// What a player waits for: from opening the window to the loading screen's first frame drawn
// to the last pixel, as the game starts for a player (through the loading screen, nobody
// playing). It runs first in the program, as the floor's does in its own, so the smaller
// window pays the driver's own first start in both. It fails when that frame was another
// scene's, drew no UI or came after a run started: then it is not the loading screen that was
// timed.
void BM_ColdStart(benchmark::State& state) {
    testsupport::ScopedDataFolder data;
    engine::Log::SetEnabled(false);
    engine::Random::InitState(kSeed);
    const auto coldStart = Clock::now();

    std::optional<Offscreen> offscreen = OpenOffscreen(state);
    if (!offscreen) {
        return;
    }
    auto clock = std::make_unique<engine::ManualClock>();
    engine::ManualClock& manual = *clock;
    double coldStartMs = 0.0;
    std::size_t uiCommands = 0;
    bool runStarted = false;
    bool loadingScreenShown = false;
    {
        engine::Engine engine(std::move(clock));
        engine::render::RenderWorld& world =
            Kestrow::Pelloran::App::InstallPresentation(engine, std::move(offscreen->renderer));
        world.SetUiDrawCallback(
            [&](const engine::render::Viewport& viewport, engine::ui::UiDrawList& list) {
                engine::ui::UiSystem::Fill(viewport, list);
                uiCommands = list.commands.size();
            });
        std::string error;
        Kestrow::Pelloran::App::Session session;
        if (!Kestrow::Pelloran::App::LoadGameSession(engine, Kestrow::Pelloran::App::Options{},
                                                     kSeed, StartMode::ByMenus, session, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        for (auto _ : state) {
            manual.Advance(kFrameSeconds);
            engine.Tick();
            coldStartMs = Milliseconds(Clock::now() - coldStart);
        }
        loadingScreenShown =
            engine.activeSceneName() == Kestrow::Pelloran::Scenes::LoadingScene::kName;
        const auto* manager = Kestrow::Pelloran::Gameplay::GameManager::instance.get();
        runStarted = manager != nullptr && manager->gameStarted;
        engine::Input::SetSource(nullptr);
    }
    const char* fault = nullptr;
    if (!loadingScreenShown) {
        fault = "the first frame was not the loading screen's";
    } else if (runStarted) {
        fault = "a run had started: the loading screen was not timed";
    } else if (uiCommands == 0) {
        fault = "the first frame drew no UI: the loading screen is not on screen";
    }
    if (fault != nullptr) {
        bench::BenchRun::Fail(state, fault);
        return;
    }
    state.counters["cold_start_ms"] = coldStartMs;
}

// A smoke test draws the smaller window only.
void WindowSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Args({540, 960});
    if (!bench::BenchRun::Smoke()) {
        benchmark->Args({1080, 1920});
    }
}

// First, so that its smaller window is the program's first start of the driver.
BENCHMARK(BM_ColdStart)->Apply(WindowSizes)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffscreenPlay)->Apply(WindowSizes)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffscreenMenu)->Apply(WindowSizes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
