// Building the tower of a run, and a frame of play while its platforms wait and swing, on
// towers of 100 and 10,000 platforms; whether a frame of play touches the heap.
#include <cstddef>
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "bench/support/BenchRun.h"
#include "game/gameplay/GameManager.h"
#include "game/level/ChunksManager.h"
#include "game/themes/ThemeBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/math/Random.h"
#include "platform/engine/time/ManualClock.h"
#include "scenes/GameScene.h"
#include "tests/support/ScopedDataFolder.h"

namespace {

using Kestrow::Pelloran::Level::ChunksManager;
using Kestrow::Pelloran::Themes::ThemeBuilder;

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kSeed = 3;
// Two seconds in, the first bars have rested and the next ones swing.
constexpr int kWarmUpFrames = 120;

// The removal of each old run logs a line; a benchmark's output stays its table.
class QuietLog {
  public:
    // Remembers the current setting so the destructor puts back what was there, even if logging
    // was already off.
    QuietLog() : was(engine::Log::IsEnabled()) { engine::Log::SetEnabled(false); }
    ~QuietLog() { engine::Log::SetEnabled(was); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

  private:
    bool was;
};

struct Tower {
    explicit Tower(std::unique_ptr<engine::ManualClock> owned)
        : clock(*owned), world(std::move(owned)) {
        // The fixed seed is set before the theme and spawner exist, so each tower starts from the
        // same random sequence.
        engine::Random::InitState(kSeed);
        auto& builder = world.CreateGameObject("Themes").AddComponent<ThemeBuilder>();
        builder.themes.push_back(ThemeBuilder::DefaultTheme(world));
        spawner = &world.CreateGameObject("Spawner").AddComponent<ChunksManager>();
        spawner->LoadDesignerValues("spawner.json");
    }
    void Build(int platforms) {
        spawner->InitValues();
        spawner->levelNumber = platforms;
        spawner->StartGame();
    }
    // Time moves by exactly one sixtieth of a second per call, however long the tick really takes,
    // so the simulated time does not depend on the machine.
    void Frame() {
        clock.Advance(kFrameSeconds);
        world.Tick();
    }
    // Must stay declared before world: members initialise in this order, and the reference has to
    // be taken from the pointer before world's initialiser moves it away. The move hands over the
    // clock object without relocating it, so the reference still points at it.
    engine::ManualClock& clock;
    engine::Engine world;
    ChunksManager* spawner = nullptr;
};

void BM_BuildTower(benchmark::State& state) {
    testsupport::ScopedDataFolder data;
    QuietLog quiet;
    Tower tower(std::make_unique<engine::ManualClock>());
    const auto bars = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        tower.Build(static_cast<int>(state.range(0)));
        // Only Build is timed. The check, the removal of the bars and the frame after it run with
        // the timer stopped, so the figures leave out the cost of clearing up between passes.
        state.PauseTiming();
        // More bars than asked for are accepted: for 100, a count of 100 or 103 passes and 99
        // fails.
        if (tower.spawner->currentPlatforms.size() < bars) {
            bench::BenchRun::Fail(state, "the tower has fewer bars than asked for");
            // Marking the error does not leave the function, so the return is needed to stop here.
            return;
        }
        tower.spawner->removeOldRun();
        tower.Frame();
        state.ResumeTiming();
    }
    state.counters["platforms"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_BuildTower)->Apply(bench::FirstInSmoke<100, 10'000>)->Unit(benchmark::kMillisecond);

void BM_FrameOfTower(benchmark::State& state) {
    testsupport::ScopedDataFolder data;
    QuietLog quiet;
    Tower tower(std::make_unique<engine::ManualClock>());
    tower.Build(static_cast<int>(state.range(0)));
    if (tower.spawner->currentPlatforms.size() < static_cast<std::size_t>(state.range(0))) {
        bench::BenchRun::Fail(state, "the tower has fewer bars than asked for");
        return;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) {
        tower.Frame();
    }
    std::size_t allocated = 0;
    for (auto _ : state) {
        const std::size_t before = bench::AllocationCount();
        tower.Frame();
        allocated += bench::AllocationCount() - before;
    }
    // Divides as doubles so that rare allocations still show: 3 over 60 frames reads 0.05, where
    // whole numbers would give 0.
    state.counters["allocs/frame"] =
        static_cast<double>(allocated) / static_cast<double>(state.iterations());
    state.counters["platforms"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FrameOfTower)->Apply(bench::FirstInSmoke<100, 10'000>)->Unit(benchmark::kMicrosecond);

// The setup of a run in the real scene, physics included: the run controller's start builds
// every bar, and the first frame enters their bodies into the physics world.
void BM_RunSetupInScene(benchmark::State& state) {
    testsupport::ScopedDataFolder data;
    QuietLog quiet;
    auto owned = std::make_unique<engine::ManualClock>();
    // Taken before the pointer is moved into the engine, since owned is null afterwards.
    engine::ManualClock& clock = *owned;
    engine::Engine world(std::move(owned));
    engine::Random::InitState(kSeed);
    Kestrow::Pelloran::Scenes::GameScene::Register(world);
    world.LoadScene(Kestrow::Pelloran::Scenes::GameScene::kName);
    const auto frame = [&] {
        clock.Advance(kFrameSeconds);
        world.Tick();
    };
    frame();
    Kestrow::Pelloran::Gameplay::GameManager* manager =
        Kestrow::Pelloran::Gameplay::GameManager::instance.get();
    if (manager == nullptr) {
        state.SkipWithError("the game scene has no run controller");
        return;
    }
    const int bars = static_cast<int>(state.range(0));
    manager->levelNumber = bars;
    for (auto _ : state) {
        manager->GameStart();
        frame();
        state.PauseTiming();
        // The null test comes first, so the size is read only when a spawner exists.
        if (!Kestrow::Pelloran::Level::ChunksManager::instance ||
            Kestrow::Pelloran::Level::ChunksManager::instance->currentPlatforms.size() <
                static_cast<std::size_t>(bars)) {
            bench::BenchRun::Fail(state, "the run's start built fewer bars than asked for");
            return;
        }
        // No game over is played here, so the benchmark clears the flag itself and the next
        // GameStart finds it unset.
        manager->gameStarted = false;
        Kestrow::Pelloran::Level::ChunksManager::instance->removeOldRun();
        frame();
        state.ResumeTiming();
    }
    state.counters["platforms"] = static_cast<double>(state.range(0));
}
// The pass count is fixed at 3, or 1 in a smoke test, instead of being left to the library's time
// target. Pick is called here during static initialisation, before main.
BENCHMARK(BM_RunSetupInScene)
    ->Apply(bench::FirstInSmoke<100, 10'000>)
    ->Iterations(bench::BenchRun::Pick(3, 1))
    ->Unit(benchmark::kMillisecond);
// Once is enough at a height that takes seconds to set up; a smoke test leaves it out.
const bool tallestTowerRegistered = [] {
    // Runs as the constant's initialiser, before main, so the extra size is registered by the time
    // main starts the benchmarks.
    if (!bench::BenchRun::Smoke()) {
        benchmark::RegisterBenchmark("BM_RunSetupInScene", BM_RunSetupInScene)
            ->Arg(100'000)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
