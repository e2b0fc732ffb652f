// A busy frame of world effects: the simulation of particles and trails (LateUpdate) and
// the draw list built from them for one camera, and whether a steady frame touches the
// heap (every operator new of the process is counted).
#include <cmath>
#include <cstddef>
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "bench/support/BenchRun.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/WorldDrawList.h"
#include "platform/engine/render/fx/CameraView.h"
#include "platform/engine/render/fx/EffectTextures.h"
#include "platform/engine/render/fx/EffectsWorld.h"
#include "platform/engine/render/fx/ParticleSystem.h"
#include "platform/engine/render/fx/SpriteRenderer.h"
#include "platform/engine/render/fx/TrailRenderer.h"
#include "platform/engine/time/ManualClock.h"
#include "platform/engine/time/Time.h"

namespace {

using engine::render::ParticleSystem;

constexpr double kFrameSeconds = 1.0 / 60.0;
// Long enough for every effect to reach its steady count of particles and points.
constexpr int kWarmUpFrames = 180;
// More than a frame of this game shows at its busiest (a streak burst, fireworks, a
// fever trail, the score markers), so the figure has headroom.
constexpr int kEmitters = 16;
constexpr float kRatePerEmitter = 60.0f;  // particles per second
constexpr float kLifetime = 2.0f;         // seconds, the longest (the shortest is half)
constexpr int kBurstEvery = 4;            // one emitter in four also bursts
constexpr int kBurstCount = 40;
constexpr int kTrails = 8;
constexpr int kSprites = 32;
constexpr float kOrbitRadius = 3.0f;          // metres
constexpr float kOrbitRate = 2.0f;            // radians per second
constexpr std::size_t kReservedQuads = 8192;  // well past the scene's peak of about 2,100

// Moves its object round a circle so the trails keep laying points.
class Orbit : public engine::Component {
  public:
    void Update() override {
        angle += engine::Time::deltaTime() * kOrbitRate;
        transform().SetPosition(
            {kOrbitRadius * std::cos(angle), 1.0f + 0.1f * angle, kOrbitRadius * std::sin(angle)});
    }
    float angle = 0.0f;
};

void BuildScene(engine::Engine& world) {
    for (int i = 0; i < kEmitters; ++i) {
        engine::GameObject& object = world.CreateGameObject("Emitter");
        object.transform().SetPosition(
            {static_cast<float>(i % 4) - 1.5f, 0.0f, static_cast<float>(i / 4)});
        auto& system = object.AddComponent<ParticleSystem>();
        system.rateOverTime = kRatePerEmitter;
        system.startLifetime = engine::render::MinMaxFloat::Between(kLifetime * 0.5f, kLifetime);
        system.startSpeed = engine::render::MinMaxFloat::Between(0.5f, 2.0f);
        system.startSize = engine::render::MinMaxFloat::Between(0.1f, 0.3f);
        system.gravityModifier = 0.3f;
        system.duration = 1.0f;
        system.colorOverLifetime = engine::render::ColorGradient::Between({1.0f, 0.9f, 0.3f, 1.0f},
                                                                          {1.0f, 0.2f, 0.1f, 0.0f});
        system.sizeOverLifetime = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.2f);
        system.simulationSpace = i % 2 == 0 ? engine::render::ParticleSimulationSpace::World
                                            : engine::render::ParticleSimulationSpace::Local;
        system.blend =
            i % 3 == 0 ? engine::render::BlendMode::Additive : engine::render::BlendMode::Alpha;
        if (i % kBurstEvery == 0) {
            system.bursts = {{0.0f, kBurstCount}};
            system.shape.type = engine::render::ParticleShapeType::Circle;
            system.shape.emitFromEdge = true;
            system.texture = &engine::render::EffectTextures::Ring();
        }
    }
    for (int i = 0; i < kTrails; ++i) {
        engine::GameObject& object = world.CreateGameObject("Trail");
        object.AddComponent<Orbit>().angle = static_cast<float>(i);
        auto& trail = object.AddComponent<engine::render::TrailRenderer>();
        trail.time = 0.5f;
        trail.minVertexDistance = 0.05f;
        trail.widthCurve = engine::AnimationCurve::Linear(0.0f, 0.3f, 1.0f, 0.0f);
    }
    for (int i = 0; i < kSprites; ++i) {
        engine::GameObject& object = world.CreateGameObject("Sprite");
        object.transform().SetPosition({0.0f, static_cast<float>(i), 2.0f});
        auto& sprite = object.AddComponent<engine::render::SpriteRenderer>();
        sprite.texture = &engine::render::EffectTextures::Sparkle();
        sprite.billboard = i % 2 == 0;
    }
}

// One frame of the engine (effects simulated in LateUpdate) and the draw list of one
// camera, as the renderer's hook fills it.
void BM_EffectsFrame(benchmark::State& state) {
    auto owned = std::make_unique<engine::ManualClock>();
    engine::ManualClock& clock = *owned;
    engine::Engine world(std::move(owned));
    BuildScene(world);
    const engine::render::CameraView view =
        engine::render::CameraView::LookingAlong({0.0f, 4.0f, -12.0f}, {0.0f, -0.3f, 1.0f});
    // The renderer keeps its list from frame to frame; sized here for the scene's peak, so
    // a frame that shows a few more particles than any before does not count as a leak.
    engine::render::WorldDrawList list;
    list.vertices.reserve(kReservedQuads * 4);
    list.indices.reserve(kReservedQuads * 6);
    const auto frame = [&] {
        clock.Advance(kFrameSeconds);
        world.Tick();
        list.Clear();
        engine::render::EffectsWorld::FillCurrent(view, list);
    };
    for (int i = 0; i < kWarmUpFrames; ++i) {
        frame();
    }
    std::size_t allocated = 0;
    for (auto _ : state) {
        const std::size_t before = bench::AllocationCount();
        frame();
        allocated += bench::AllocationCount() - before;
    }
    if (list.indices.empty()) {
        bench::BenchRun::Fail(state, "no effect was on screen");
        return;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocated) / static_cast<double>(state.iterations());
    state.counters["quads"] = static_cast<double>(list.indices.size() / 6);
    state.counters["commands"] = static_cast<double>(list.commands.size());
}
BENCHMARK(BM_EffectsFrame);

// The draw list alone, for a second camera in the same frame.
void BM_EffectsFill(benchmark::State& state) {
    auto owned = std::make_unique<engine::ManualClock>();
    engine::ManualClock& clock = *owned;
    engine::Engine world(std::move(owned));
    BuildScene(world);
    for (int i = 0; i < kWarmUpFrames; ++i) {
        clock.Advance(kFrameSeconds);
        world.Tick();
    }
    const engine::render::CameraView view =
        engine::render::CameraView::LookingAlong({5.0f, 8.0f, -8.0f}, {-0.4f, -0.6f, 1.0f});
    engine::render::WorldDrawList list;
    engine::render::EffectsWorld::FillCurrent(view, list);
    std::size_t allocated = 0;
    for (auto _ : state) {
        const std::size_t before = bench::AllocationCount();
        list.Clear();
        engine::render::EffectsWorld::FillCurrent(view, list);
        allocated += bench::AllocationCount() - before;
        benchmark::DoNotOptimize(list.vertices.data());
    }
    if (list.indices.empty()) {
        bench::BenchRun::Fail(state, "no effect was on screen");
        return;
    }
    state.counters["allocs/fill"] =
        static_cast<double>(allocated) / static_cast<double>(state.iterations());
    state.counters["quads"] = static_cast<double>(list.indices.size() / 6);
}
BENCHMARK(BM_EffectsFill);

}  // namespace
