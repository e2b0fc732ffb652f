// The whole game scene played by the bot at full skill on a manual 60 Hz clock: the cost of
// one frame of play and the speed-up over real time, on towers of 100, 1,000 and 10,000 bars.
// The run starts as a player's does, through Play on the main menu. "allocs/frame" counts heap
// allocations during the measured frames (0 once a run is built). The benchmark fails when the
// menu offers no Play, when Play starts no run of the asked-for height, or when the run ends or
// stops scoring while it is measured: its figures would then be of something else.

#include <benchmark/benchmark.h>

#include "app/Autoplay.h"
#include "bench/AllocationCounter.h"
#include "bench/support/BenchRun.h"
#include "game/gameplay/GameManager.h"
#include "game/level/ChunksManager.h"
#include "game/ui/MainMenu.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/math/Random.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/time/ManualClock.h"
#include "platform/engine/ui/Button.h"
#include "platform/localization/LocalizationManager.h"
#include "scenes/GameScene.h"
#include "tests/support/ScopedDataFolder.h"

namespace {

using bench::BenchRun;
using Kestrow::Pelloran::Gameplay::GameManager;
using Kestrow::Pelloran::Level::ChunksManager;

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr std::uint64_t kSeed = 11;
// Frames played before measuring, so the run is under way: its tower built, the bot tapping,
// and the character high enough above the first bars that the tower grows by placing the
// bars far below it again (three minutes of play at the bot's pace).
const int kWarmUpFrames = static_cast<int>(BenchRun::Pick(60 * 60 * 3, 60 * 5));
// Long enough for the main menu to come in and offer Play.
constexpr int kMenuFrames = 60 * 10;
const std::int64_t kMeasuredFrames = BenchRun::Pick(3000, 60);

void BM_HeadlessPlay(benchmark::State& state) {
    testsupport::ScopedDataFolder data;
    engine::Log::SetEnabled(false);
    engine::Random::InitState(kSeed);
    localization::LocalizationManager::Initialise(std::string("en"));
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
    const auto fail = [&](const char* why) {
        BenchRun::Fail(state, why);
        engine::Input::SetSource(nullptr);
        engine::Log::SetEnabled(true);
    };

    step();
    GameManager* manager = GameManager::instance.get();
    if (manager == nullptr) {
        return fail("the game scene has no run controller");
    }
    engine::ui::Button* play = nullptr;
    for (int i = 0; i < kMenuFrames && play == nullptr; ++i) {
        engine::GameObject* found = engine.Find("Play");
        engine::ui::Button* button =
            found != nullptr ? found->GetComponent<engine::ui::Button>() : nullptr;
        if (Kestrow::Pelloran::UI::MainMenu::instance && button != nullptr &&
            button->IsInteractable()) {
            play = button;
        } else {
            step();
        }
    }
    if (play == nullptr) {
        return fail("the main menu never offered Play");
    }
    const int bars = static_cast<int>(state.range(0));
    manager->endlessLevelNumber = bars;
    manager->levelNumber = bars;
    play->Click();
    step();
    if (!manager->gameStarted || !ChunksManager::instance ||
        ChunksManager::instance->currentPlatforms.size() < static_cast<std::size_t>(bars)) {
        return fail("Play did not start a run with a tower of the asked-for height");
    }
    for (int i = 0; i < kWarmUpFrames; ++i) {
        step();
    }
    const int scoreBefore = ChunksManager::instance->Score();

    std::size_t allocated = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const std::size_t before = bench::AllocationCount();
        step();
        allocated += bench::AllocationCount() - before;
        ++frames;
        if (!manager->gameStarted) {
            return fail("the bot lost the run during the measurement");
        }
    }
    if (ChunksManager::instance->Score() <= scoreBefore) {
        return fail("the bot scored nothing while it was measured: the run is not being played");
    }
    state.counters["allocs/frame"] = static_cast<double>(allocated) / static_cast<double>(frames);
    // Bars out of Bullet's world because the character is far from them.
    if (const engine::PhysicsWorld* world = engine::PhysicsWorld::Current()) {
        state.counters["parked"] = static_cast<double>(world->parkedCount());
    }
    state.counters["bars"] = static_cast<double>(bars);
    state.counters["speedup"] = benchmark::Counter(static_cast<double>(frames) * kFrameSeconds,
                                                   benchmark::Counter::kIsRate);
    engine::Input::SetSource(nullptr);
    engine::Log::SetEnabled(true);
}
BENCHMARK(BM_HeadlessPlay)
    ->Apply(bench::FirstInSmoke<100, 1'000, 10'000>)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
