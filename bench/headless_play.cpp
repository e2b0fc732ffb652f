// The whole game scene played by the bot at full skill on a manual 60 Hz clock: the cost of
// one frame of play and the speed-up over real time, on towers of 100, 1,000 and 10,000 bars.
// The run starts as a player's does, through Play on the main menu. "allocs/frame" counts heap
// allocations during the measured frames (0 once a run is built), with every score marker
// standing beside the tower ahead of the run ("markers", none passed while measured: a
// marker's celebration is an event of its own, like a run's start). The benchmark fails when the
// menu offers no Play, when Play starts no run of the asked-for height, or when the run ends or
// stops scoring while it is measured: its figures would then be of something else.

#include <cstdlib>

#include <benchmark/benchmark.h>

#include "app/Autoplay.h"
#include "bench/AllocationCounter.h"
#include "bench/support/BenchRun.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/RunScore.h"
#include "game/gameplay/ScoreIndicator.h"
#include "game/gameplay/ScoreIndicatorManager.h"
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
using Kestrow::Pelloran::Gameplay::ScoreIndicator;
using Kestrow::Pelloran::Level::ChunksManager;

// Records set this far ahead of the run's score before measuring, each marker this far apart
// from the next (more than the 10 that would hide one), so that all of them stand and glide
// and none is reached while measured.
constexpr int kMarkersAhead = 2000;
constexpr int kMarkersApart = 100;

// Puts the best, the average, the last, today's best and the fixed goal ahead of `score`.
void StandMarkersAhead(int score) {
    auto& records = *Kestrow::Pelloran::Gameplay::RunScore::instance;
    records.todayScore = score + kMarkersAhead;
    records.averageScore = static_cast<float>(score + kMarkersAhead + kMarkersApart);
    records.previousScore = score + kMarkersAhead + 2 * kMarkersApart;
    records.highScore = score + kMarkersAhead + 3 * kMarkersApart;
    Kestrow::Pelloran::Gameplay::ScoreIndicatorManager::Instance().ActivePointCount =
        score + kMarkersAhead + 4 * kMarkersApart;
}

int MarkersStanding() {
    int standing = 0;
    for (const auto& [kind, marker] : ScoreIndicator::indicators) {
        const engine::GameObject* sign = marker ? marker->Child() : nullptr;
        standing += sign != nullptr && sign->activeInHierarchy() ? 1 : 0;
    }
    return standing;
}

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
    if (!Kestrow::Pelloran::Gameplay::RunScore::instance) {
        return fail("the game scene keeps no records for the markers");
    }
    StandMarkersAhead(scoreBefore);
    // The markers come out and the goal's label has its number before the frames are counted.
    step();
    step();
    const int markers = MarkersStanding();
    if (markers < 5) {
        return fail("the best, average, last, today's and goal markers do not all stand");
    }

    std::size_t allocated = 0;
    std::int64_t frames = 0;
    const bool stacks = std::getenv("PELLORAN_ALLOC_STACKS") != nullptr;
    bench::RecordStacks(stacks);
    for (auto _ : state) {
        const std::size_t before = bench::AllocationCount();
        step();
        allocated += bench::AllocationCount() - before;
        ++frames;
        if (!manager->gameStarted) {
            return fail("the bot lost the run during the measurement");
        }
    }
    bench::RecordStacks(false);
    if (stacks) {
        bench::PrintStacks();
    }
    if (ChunksManager::instance->Score() <= scoreBefore) {
        return fail("the bot scored nothing while it was measured: the run is not being played");
    }
    state.counters["allocs/frame"] = static_cast<double>(allocated) / static_cast<double>(frames);
    state.counters["markers"] = static_cast<double>(markers);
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
