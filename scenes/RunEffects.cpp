#include "scenes/RunEffects.h"

#include <array>
#include <string>

#include "game/gameplay/PerfectJumpParticles.h"
#include "game/gameplay/WorldLabel.h"
#include "platform/engine/World.h"
#include "platform/engine/render/fx/ParticleSystem.h"
#include "platform/engine/render/fx/TrailRenderer.h"
#include "platform/tween/TweenAnimation.h"

namespace Kestrow::Pelloran::Scenes {
namespace {

using engine::render::BlendMode;
using engine::render::ColorGradient;
using engine::render::ParticleShapeType;
using engine::render::ParticleSystem;

// One look per streak stage: the deeper the streak, the warmer, bigger and denser the ring.
struct BurstStage {
    glm::vec4 color;
    int sparks;
    float speed;  // metres per second outwards
    float size;   // metres
};
constexpr std::array<BurstStage, 3> kBurstStages{{
    {{0.80f, 0.95f, 1.00f, 1.0f}, 22, 3.2f, 0.22f},  // cool white
    {{1.00f, 0.84f, 0.30f, 1.0f}, 30, 4.0f, 0.28f},  // gold
    {{1.00f, 0.42f, 0.62f, 1.0f}, 40, 4.8f, 0.34f},  // hot pink: fever
}};
constexpr float kBurstLifetime = 0.55f;  // seconds
constexpr float kBurstRadius = 1.1f;     // the ring starts around the bar's width

// The "+N": it rises this far over its life and fades in the second half.
constexpr glm::vec3 kBonusRise{0.0f, 1.4f, 0.0f};
constexpr float kBonusSeconds = 0.9f;
constexpr float kBonusFadeDelay = 0.45f;

constexpr glm::vec4 kFeverGlow{1.0f, 0.55f, 0.18f, 1.0f};

engine::AnimationCurve Shrinking() {
    return engine::AnimationCurve({{0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -1.0f, -1.0f}});
}

engine::GameObject& BuildBurst(engine::GameObject* parent) {
    engine::GameObject& root = engine::CreateGameObject("PerfectBurst", parent);
    auto& stages = root.AddComponent<Gameplay::PerfectJumpParticles>();
    for (std::size_t i = 0; i < kBurstStages.size(); ++i) {
        const BurstStage& stage = kBurstStages[i];
        auto& ring = engine::CreateGameObject("Stage " + std::to_string(i + 1), &root)
                         .AddComponent<ParticleSystem>();
        ring.playOnAwake = false;
        ring.looping = false;
        ring.duration = 0.1f;
        ring.rateOverTime = 0.0f;
        ring.bursts = {{0.0f, stage.sparks}};
        ring.startLifetime =
            engine::render::MinMaxFloat::Between(kBurstLifetime * 0.7f, kBurstLifetime);
        ring.startSpeed = engine::render::MinMaxFloat::Between(stage.speed * 0.8f, stage.speed);
        ring.startSize = stage.size;
        ring.startColor = stage.color;
        ring.shape.type = ParticleShapeType::Circle;
        ring.shape.radius = kBurstRadius;
        ring.shape.emitFromEdge = true;
        ring.simulationSpace = engine::render::ParticleSimulationSpace::World;
        ring.colorOverLifetime = ColorGradient({}, {{1.0f, 0.0f}, {1.0f, 0.5f}, {0.0f, 1.0f}});
        ring.sizeOverLifetime = Shrinking();
        ring.blend = BlendMode::Additive;
        ring.maxParticles = stage.sparks;
        ring.autoRandomSeed = false;
        ring.randomSeed = static_cast<std::uint32_t>(i + 1);
        stages.particles.emplace_back(&ring);
    }
    return root;
}

// The pool moves the root; the text rises from it as a child, so a replayed rise starts
// from wherever the root stands now.
engine::GameObject& BuildBonusText(engine::GameObject* parent) {
    engine::GameObject& root = engine::CreateGameObject("PerfectBonus", parent);
    engine::GameObject& text = engine::CreateGameObject("Text", &root);
    auto& label = text.AddComponent<Gameplay::WorldLabel>();
    tween::TweenAnimation::Settings rise;
    rise.type = tween::TweenAnimationType::LocalMove;
    rise.useFrom = true;
    rise.from = glm::vec4(0.0f);
    rise.to = glm::vec4(kBonusRise, 0.0f);
    rise.duration = kBonusSeconds;
    rise.ease = tween::Ease::quadraticOut;
    text.AddComponent<tween::TweenAnimation>(rise);
    tween::TweenAnimation::Settings fade;
    fade.type = tween::TweenAnimationType::Fade;
    fade.useFrom = true;
    fade.from = glm::vec4(1.0f);
    fade.to = glm::vec4(0.0f);
    fade.delay = kBonusFadeDelay;
    fade.duration = kBonusSeconds - kBonusFadeDelay;
    fade.getColour = [&label] { return label.color(); };
    fade.setColour = [&label](const glm::vec4& colour) { label.SetColor(colour); };
    text.AddComponent<tween::TweenAnimation>(fade);
    return root;
}

engine::GameObject& BuildFeverAura(engine::GameObject* parent) {
    engine::GameObject& root = engine::CreateGameObject("FeverAura", parent);
    auto& sparks = root.AddComponent<ParticleSystem>();
    sparks.looping = true;
    sparks.duration = 1.0f;
    sparks.rateOverTime = 45.0f;
    sparks.startLifetime = engine::render::MinMaxFloat::Between(0.35f, 0.6f);
    sparks.startSpeed = engine::render::MinMaxFloat::Between(0.6f, 1.4f);
    sparks.startSize = engine::render::MinMaxFloat::Between(0.18f, 0.32f);
    sparks.startColor = kFeverGlow;
    sparks.shape.type = ParticleShapeType::Sphere;
    sparks.shape.radius = 0.62f;  // just outside the 0.5 m body
    sparks.shape.emitFromEdge = true;
    sparks.simulationSpace = engine::render::ParticleSimulationSpace::World;
    sparks.colorOverLifetime =
        ColorGradient({{glm::vec3(1.0f, 0.85f, 0.4f), 0.0f}, {glm::vec3(1.0f, 0.35f, 0.15f), 1.0f}},
                      {{0.9f, 0.0f}, {0.0f, 1.0f}});
    sparks.sizeOverLifetime = Shrinking();
    sparks.blend = BlendMode::Additive;
    sparks.maxParticles = 64;
    auto& trail = root.AddComponent<engine::render::TrailRenderer>();
    trail.time = 0.3f;
    trail.widthMultiplier = 0.8f;
    trail.widthCurve = Shrinking();
    trail.colorGradient =
        ColorGradient({{glm::vec3(kFeverGlow), 0.0f}}, {{0.6f, 0.0f}, {0.0f, 1.0f}});
    trail.blend = BlendMode::Additive;
    return root;
}

}  // namespace

RunEffects RunEffects::Register(engine::Engine& engine) {
    RunEffects effects;
    effects.perfectBurst = engine.RegisterTemplate("PerfectBurst", BuildBurst);
    effects.bonusText = engine.RegisterTemplate("PerfectBonus", BuildBonusText);
    effects.feverAura = engine.RegisterTemplate("FeverAura", BuildFeverAura);
    return effects;
}

}  // namespace Kestrow::Pelloran::Scenes
