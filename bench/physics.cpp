// One physics step of a busy tower: ~100 swinging kinematic bars and one dynamic body
// resting on a platform, with the contact walk and message dispatch, and whether a steady
// step touches the heap (every operator new of the process is counted).
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/quaternion.hpp>

#include "bench/AllocationCounter.h"
#include "bench/support/BenchRun.h"
#include "platform/engine/Engine.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/time/ManualClock.h"
#include "platform/engine/time/Time.h"

namespace {

// Builds the tower through the engine but never ticks it: the benchmark calls each bar's
// FixedUpdate itself, then Step, then DispatchContacts, so only physics work is timed. The manual
// clock is never advanced, and simulated time moves by kStep alone. Allocations are read as the
// difference of a running counter around each step, which leaves building and warm-up out of the
// count.
constexpr int kBars = 100;
constexpr float kStep = 1.0f / 60.0f;
constexpr int kWarmUpSteps = 120;
constexpr float kLevelHeight = 1.2f;               // metres between bars
constexpr float kSwingRate = glm::radians(90.0f);  // radians per second
constexpr glm::vec3 kBarSize{6.0f, 0.5f, 1.0f};    // a bar reaching out from the tower
constexpr glm::vec3 kGameGravity{0.0f, -35.0f, 0.0f};

class Swinger : public engine::Component {
  public:
    void FixedUpdate() override {
        // Advances by the same kStep that is passed to Step, so the rate holds: 90 degrees per
        // second gives 1.5 degrees per step.
        angle += kSwingRate * kStep;
        body->MoveRotation(
            glm::angleAxis(std::fmod(angle, glm::two_pi<float>()), glm::vec3(0.0f, 1.0f, 0.0f)));
    }
    // Not owned, and used without a null check, so it must be set before the first FixedUpdate.
    engine::Rigidbody* body = nullptr;
    float angle = 0.0f;
};

void BM_PhysicsStep(benchmark::State& state) {
    engine::Engine world(std::make_unique<engine::ManualClock>());
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Install(world);
    physics.SetGravity(kGameGravity);
    std::vector<Swinger*> swingers;
    for (int i = 0; i < kBars; ++i) {
        engine::GameObject& bar = world.CreateGameObject("Bar");
        bar.transform().SetPosition({0.0f, 2.0f + kLevelHeight * static_cast<float>(i), 0.0f});
        auto& box = bar.AddComponent<engine::BoxCollider>();
        box.SetSize(kBarSize);
        box.SetCenter({kBarSize.x * 0.5f, 0.0f, 0.0f});
        auto& rb = bar.AddComponent<engine::Rigidbody>();
        rb.SetIsKinematic(true);
        auto& swinger = bar.AddComponent<Swinger>();
        swinger.body = &rb;
        swinger.angle = static_cast<float>(i);
        swingers.push_back(&swinger);
    }
    engine::GameObject& ground = world.CreateGameObject("Environment");
    ground.transform().SetPosition({0.0f, -0.5f, -8.7f});
    ground.AddComponent<engine::BoxCollider>().SetSize({4.0f, 1.0f, 4.0f});
    engine::GameObject& character = world.CreateGameObject("Character");
    character.transform().SetPosition({0.0f, 0.5f, -8.7f});
    character.AddComponent<engine::BoxCollider>();
    character.AddComponent<engine::Rigidbody>().SetConstraints(
        engine::RigidbodyConstraints::FreezePositionX |
        engine::RigidbodyConstraints::FreezePositionZ |
        engine::RigidbodyConstraints::FreezeRotation);

    const auto step = [&] {
        for (Swinger* s : swingers) {
            s->FixedUpdate();
        }
        physics.Step(kStep);
        physics.DispatchContacts();
    };
    for (int i = 0; i < kWarmUpSteps; ++i) {
        step();
    }
    std::size_t allocated = 0;
    for (auto _ : state) {
        const std::size_t before = bench::AllocationCount();
        step();
        allocated += bench::AllocationCount() - before;
    }
    // Resting on the ground, not fallen through it: the contact walk had a contact to report.
    if (character.transform().position().y < 0.0f) {
        bench::BenchRun::Fail(state, "the character fell through the ground");
        return;
    }
    state.counters["allocs/step"] =
        static_cast<double>(allocated) / static_cast<double>(state.iterations());
    state.counters["bodies"] = static_cast<double>(physics.bodyCount());
}

BENCHMARK(BM_PhysicsStep);

}  // namespace
