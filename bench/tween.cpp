// The cost of a frame with 1,000 running tweens, and whether a steady frame touches the heap
// (every operator new of the process is counted).
#include <cstddef>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "bench/AllocationCounter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/time/ManualClock.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"

namespace {

constexpr int kTweens = 1000;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kWarmUpFrames = 5;
// Long, endless to-and-fro passes: every tween is moving in every measured frame.
constexpr float kPassSeconds = 2.0f;

struct World {
    World() {
        auto owned = std::make_unique<engine::ManualClock>();
        clock = owned.get();
        engine = std::make_unique<engine::Engine>(std::move(owned));
    }

    void Frame() {
        clock->Advance(kFrameSeconds);
        engine->Tick();
    }

    engine::ManualClock* clock = nullptr;
    std::unique_ptr<engine::Engine> engine;
};

template <typename Make>
void RunFrames(benchmark::State& state, Make make) {
    World world;
    for (int i = 0; i < kTweens; ++i) {
        make(*world.engine, i);
    }
    for (int i = 0; i < kWarmUpFrames; ++i) {
        world.Frame();
    }
    std::size_t allocated = 0;
    for (auto _ : state) {
        const std::size_t before = bench::AllocationCount();
        world.Frame();
        allocated += bench::AllocationCount() - before;
    }
    const tween::TweenManager* manager = tween::TweenManager::Find();
    state.counters["allocs/frame"] =
        static_cast<double>(allocated) / static_cast<double>(state.iterations());
    state.counters["playing"] =
        manager != nullptr ? manager->PlayingCount(tween::TweenFilter::All()) : 0;
}

// 1,000 objects, each moved by an eased position tween.
void BM_FrameOf1000MoveTweens(benchmark::State& state) {
    RunFrames(state, [](engine::Engine& engine, int i) {
        engine::GameObject& object = engine.CreateGameObject("box");
        tween::Tweens::Move(object, glm::vec3(static_cast<float>(i), 1.0f, 0.0f), kPassSeconds)
            .SetEase(tween::Ease::quadraticInOut)
            .SetLoops(-1, tween::LoopType::Yoyo);
    });
}
BENCHMARK(BM_FrameOf1000MoveTweens);

// 1,000 fades through a getter/setter pair, as an image's colour would be faded.
void BM_FrameOf1000Fades(benchmark::State& state) {
    std::vector<glm::vec4> colours(kTweens, glm::vec4(1.0f));
    RunFrames(state, [&colours](engine::Engine& engine, int i) {
        engine::GameObject& object = engine.CreateGameObject("image");
        glm::vec4& colour = colours[static_cast<std::size_t>(i)];
        tween::Tweens::Fade([&colour] { return colour; },
                            [&colour](const glm::vec4& value) { colour = value; }, 0.0f,
                            kPassSeconds, &object)
            .SetLoops(-1, tween::LoopType::Yoyo);
    });
    benchmark::DoNotOptimize(colours.data());
}
BENCHMARK(BM_FrameOf1000Fades);

// The same frame with no tween at all: what the engine costs around the tweens.
void BM_FrameOf1000ObjectsWithoutTweens(benchmark::State& state) {
    RunFrames(state, [](engine::Engine& engine, int) { engine.CreateGameObject("box"); });
}
BENCHMARK(BM_FrameOf1000ObjectsWithoutTweens);

}  // namespace
