// The whole game scene played by the bot at full skill on a manual 60 Hz clock: the cost of
// one frame of play and the speed-up over real time, on towers of 100 and 10,000 bars.
// "allocs/frame" counts heap allocations during the measured frames (0 once a run is built).

#include <benchmark/benchmark.h>

#include "app/Autoplay.h"
#include "bench/AllocationCounter.h"
#include "game/gameplay/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/math/Random.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/time/ManualClock.h"
#include "scenes/GameScene.h"
#include "tests/support/ScopedDataFolder.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr std::uint64_t kSeed = 11;
// Frames played before measuring, so the run is under way: its tower built, the bot tapping,
// and the character high enough above the first bars that the tower grows by placing the
// bars far below it again (three minutes of play at the bot's pace).
constexpr int kWarmUpFrames = 60 * 60 * 3;

void BM_HeadlessPlay(benchmark::State& state) {
    testsupport::ScopedDataFolder data;
    engine::Log::SetEnabled(false);
    engine::Random::InitState(kSeed);
    auto clock = std::make_unique<engine::ManualClock>();
    engine::ManualClock& manual = *clock;
    engine::Engine engine(std::move(clock));
    Kestrow::Pelloran::Scenes::GameScene::Register(engine);
    engine.LoadScene(Kestrow::Pelloran::Scenes::GameScene::kName);
    engine::Input::SetSource(std::make_unique<Kestrow::Pelloran::App::Autoplay>(1.0, kSeed));
    auto step = [&] {
        manual.Advance(kFrameSeconds);
        engine.Tick();
    };
    step();
    auto& manager = *Kestrow::Pelloran::Gameplay::GameManager::instance;
    manager.endlessLevelNumber = static_cast<int>(state.range(0));
    manager.levelNumber = static_cast<int>(state.range(0));
    manager.GameStart();
    for (int i = 0; i < kWarmUpFrames; ++i) {
        step();
    }

    std::size_t allocated = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const std::size_t before = bench::AllocationCount();
        step();
        allocated += bench::AllocationCount() - before;
        ++frames;
        if (!manager.gameStarted) {
            state.SkipWithError("the bot lost the run during the measurement");
            break;
        }
    }
    const double perFrame = static_cast<double>(allocated) / static_cast<double>(frames);
    state.counters["allocs/frame"] = perFrame;
    // Bars out of Bullet's world because the character is far from them.
    if (const engine::PhysicsWorld* world = engine::PhysicsWorld::Current()) {
        state.counters["parked"] = static_cast<double>(world->parkedCount());
    }
    state.counters["speedup"] = benchmark::Counter(static_cast<double>(frames) * kFrameSeconds,
                                                   benchmark::Counter::kIsRate);
    engine::Input::SetSource(nullptr);
    engine::Log::SetEnabled(true);
}
BENCHMARK(BM_HeadlessPlay)->Arg(100)->Arg(10'000)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
