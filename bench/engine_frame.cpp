// One frame of the engine core with 1,000 objects, and whether a steady frame touches the
// heap (every operator new of the process is counted).
#include <cstddef>
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/time/ManualClock.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/time/Waits.h"

namespace {

constexpr int kObjects = 1000;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kWarmUpFrames = 5;
// Degrees per second; any non-zero rate keeps the work from being folded away.
constexpr float kSpinRate = 90.0f;

class Spinner : public engine::Component {
  public:
    void Update() override { angle += engine::Time::deltaTime() * kSpinRate; }
    float angle = 0.0f;
};

class Stepper : public engine::Component {
  public:
    void Start() override { StartSequence(Run()); }
    engine::Sequence Run() {
        for (;;) {
            co_await engine::NextFrame();
            ++frames;
        }
    }
    int frames = 0;
};

template <typename T>
void RunFrames(benchmark::State& state) {
    auto owned = std::make_unique<engine::ManualClock>();
    engine::ManualClock& clock = *owned;
    engine::Engine world(std::move(owned));
    for (int i = 0; i < kObjects; ++i) {
        world.CreateGameObject("object").AddComponent<T>();
    }
    for (int i = 0; i < kWarmUpFrames; ++i) {
        clock.Advance(kFrameSeconds);
        world.Tick();
    }
    std::size_t allocated = 0;
    for (auto _ : state) {
        clock.Advance(kFrameSeconds);
        const std::size_t before = bench::AllocationCount();
        world.Tick();
        allocated += bench::AllocationCount() - before;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocated) / static_cast<double>(state.iterations());
    state.counters["objects"] = kObjects;
}

// 1,000 objects, each with a component whose Update does trivial work.
void BM_FrameOf1000Updates(benchmark::State& state) {
    RunFrames<Spinner>(state);
}
BENCHMARK(BM_FrameOf1000Updates);

// 1,000 objects, each running a sequence that resumes every frame.
void BM_FrameOf1000Sequences(benchmark::State& state) {
    RunFrames<Stepper>(state);
}
BENCHMARK(BM_FrameOf1000Sequences);

class Probe : public engine::Component {};

// A lookup deep in a tree of 64 objects (the last leaf holds the component): the cost of
// GetComponentInChildren as a menu would call it, and that it does not allocate.
void BM_GetComponentInChildren(benchmark::State& state) {
    constexpr int kBranches = 8;
    constexpr int kLeavesPerBranch = 7;
    engine::Engine world(std::make_unique<engine::ManualClock>());
    engine::GameObject& root = world.CreateGameObject("root");
    engine::GameObject* last = nullptr;
    for (int b = 0; b < kBranches; ++b) {
        engine::GameObject& branch = world.CreateGameObject("branch", &root);
        for (int l = 0; l < kLeavesPerBranch; ++l) {
            last = &world.CreateGameObject("leaf", &branch);
            last->AddComponent<Spinner>();
        }
    }
    last->AddComponent<Probe>();
    std::size_t allocated = 0;
    for (auto _ : state) {
        const std::size_t before = bench::AllocationCount();
        benchmark::DoNotOptimize(root.GetComponentInChildren<Probe>());
        allocated += bench::AllocationCount() - before;
    }
    state.counters["allocs/lookup"] =
        static_cast<double>(allocated) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GetComponentInChildren);

}  // namespace
