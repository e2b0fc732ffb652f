// The cost of a frame with 100 running animators of the kinds the menus use, and whether a
// steady frame touches the heap (every operator new of the process is counted).
#include <cstddef>
#include <memory>

#include <benchmark/benchmark.h>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "bench/AllocationCounter.h"
#include "framework/animation/AnimationCurves.h"
#include "framework/animation/KestrowAnimationHandler.h"
#include "framework/animation/KestrowAnimationWrapper.h"
#include "framework/animation/KestrowAnimator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/time/ManualClock.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace {

using Kestrow::Framework::Animation::AnimationColorShiftType;
using Kestrow::Framework::Animation::AnimationColorType;
using Kestrow::Framework::Animation::AnimationCurves;
using Kestrow::Framework::Animation::AnimationType;
using Kestrow::Framework::Animation::KestrowAnimationHandler;
using Kestrow::Framework::Animation::KestrowAnimationWrapper;
using Kestrow::Framework::Animation::KestrowAnimator;
using Kestrow::Framework::Animation::LoopType;

constexpr int kAnimators = 100;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kWarmUpFrames = 5;
// Passes far longer than any measurement: every frame is a step of every animator and none
// ends or restarts.
constexpr float kEndlessPass = 1.0e6f;
// Short endless yoyo passes: about one restart per animator every 30 frames.
constexpr float kShortPass = 0.5f;

struct World {
    World() {
        auto owned = std::make_unique<engine::ManualClock>();
        clock = owned.get();
        engine = std::make_unique<engine::Engine>(std::move(owned));
        engine->CreateGameObject("AnimationHandler").AddComponent<KestrowAnimationHandler>();
    }

    void Frame() {
        clock->Advance(kFrameSeconds);
        engine->Tick();
    }

    engine::ManualClock* clock = nullptr;
    std::unique_ptr<engine::Engine> engine;
};

// One of five kinds in turn: a UI slide, a fade, a scale pulse, a turn, a text colour shift.
KestrowAnimationWrapper Description(int i, float pass) {
    KestrowAnimationWrapper wrapper;
    switch (i % 5) {
        case 0:
            wrapper = KestrowAnimationWrapper::UiSlideFrom(glm::vec2(0.0f, -300.0f), pass);
            break;
        case 1:
            wrapper = KestrowAnimationWrapper::FadeIn(pass);
            break;
        case 2:
            wrapper = KestrowAnimationWrapper::ScalePulse(glm::vec3(1.2f), pass);
            break;
        case 3:
            wrapper.animationType = AnimationType::Rotation;
            wrapper.rotation = glm::vec3(0.0f, 0.0f, 90.0f);
            wrapper.duration = pass;
            wrapper.curve = AnimationCurves::EaseInOut();
            break;
        default:
            wrapper.animationType = AnimationType::Color;
            wrapper.animationColorType = AnimationColorType::ColorShift;
            wrapper.animationColorShiftType = AnimationColorShiftType::Text;
            wrapper.color = glm::vec4(0.2f, 0.8f, 0.3f, 1.0f);
            wrapper.duration = pass;
            break;
    }
    wrapper.loopType = LoopType::yoyo;
    wrapper.amountOfLoops = -1;
    return wrapper;
}

void MakeAnimator(engine::Engine& engine, int i, float pass) {
    engine::GameObject& object = engine.CreateGameObject("animated");
    object.AddComponent<engine::ui::RectTransform>();
    object.AddComponent<engine::ui::Image>();
    auto& text = object.AddComponent<engine::ui::Text>();
    KestrowAnimationWrapper wrapper = Description(i, pass);
    wrapper.text = &text;
    object.AddComponent<KestrowAnimator>(std::move(wrapper)).DoAnimate();
}

void RunFrames(benchmark::State& state, int animators, float pass) {
    World world;
    for (int i = 0; i < kAnimators; ++i) {
        if (i < animators) {
            MakeAnimator(*world.engine, i, pass);
        } else {
            world.engine->CreateGameObject("still");
        }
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
    state.counters["allocs/frame"] =
        static_cast<double>(allocated) / static_cast<double>(state.iterations());
    state.counters["sequences"] = static_cast<double>(world.engine->sequences().RunningCount());
}

// 100 animators stepping every frame: the step itself.
void BM_FrameOf100Animators(benchmark::State& state) {
    RunFrames(state, kAnimators, kEndlessPass);
}
BENCHMARK(BM_FrameOf100Animators);

// The same with passes of half a second: what the turns of the loops add (each new pass
// starts a sequence, one coroutine frame).
void BM_FrameOf100AnimatorsTurningEveryHalfSecond(benchmark::State& state) {
    RunFrames(state, kAnimators, kShortPass);
}
BENCHMARK(BM_FrameOf100AnimatorsTurningEveryHalfSecond);

// The same objects with no animator: what the engine costs around them.
void BM_FrameOf100ObjectsWithoutAnimators(benchmark::State& state) {
    RunFrames(state, 0, kEndlessPass);
}
BENCHMARK(BM_FrameOf100ObjectsWithoutAnimators);

}  // namespace
