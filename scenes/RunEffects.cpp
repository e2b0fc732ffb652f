#include "scenes/RunEffects.h"

#include <array>
#include <string>

#include "framework/utility/AutoDeactivateObject.h"
#include "game/gameplay/PerfectJumpParticles.h"
#include "game/gameplay/StreakLook.h"
#include "platform/engine/World.h"
#include "platform/engine/render/fx/EffectTextures.h"
#include "platform/engine/render/fx/ParticleSystem.h"
#include "platform/engine/render/fx/TrailRenderer.h"
#include "scenes/RisingLabel.h"

namespace Kestrow::Pelloran::Scenes {
namespace {

using engine::render::BlendMode;
using engine::render::ColorGradient;
using engine::render::ParticleShapeType;
using engine::render::ParticleSystem;

// The burst's timing; its colours and sizes are the streak's looks (StreakLook).
constexpr float kSparkLifetime = 0.6f;  // seconds
constexpr float kSparkGravity = 0.6f;   // sparks arc down a little as they fly
constexpr float kSparkSpread = 0.35f;   // metres: they leave from around the feet
constexpr float kRingLifetime = 0.35f;  // seconds: a quick shock ring, gone before the next jump
// The whole burst pops up from small to full size: the "quick scale" that draws the eye.
constexpr float kRingStartShare = 0.4f;
// Where the ring picture's band lies, as a share of its radius (EffectTextures::Ring).
constexpr float kRingBand = 0.75f;
// A white core under the coloured sparks, so even the first stage reads on a pale sky.
constexpr glm::vec4 kCoreFlash{1.0f, 1.0f, 1.0f, 0.55f};
constexpr float kCoreShare = 0.35f;  // of the ring's size: a glint, not a veil over the face
// Fever sparks climb like embers instead of only flying out.
constexpr float kFeverEmberLift = 2.5f;  // metres per second upwards
// Fever's second ring opens this much wider than its first.
constexpr float kFeverOuterRing = 1.3f;

// The "+N": it rises this far over its life and fades in the second half. Its label stands
// on its point (the point is over the character's head), so it never covers the face.
constexpr glm::vec3 kBonusRise{0.0f, 1.1f, 0.0f};
constexpr float kBonusSeconds = 0.9f;
constexpr float kBonusFadeDelay = 0.45f;

constexpr glm::vec4 kFeverGlow{1.0f, 0.55f, 0.18f, 1.0f};

// Fast at first and settling: a ring that snaps open.
engine::AnimationCurve Opening() {
    return engine::AnimationCurve({{0.0f, kRingStartShare, 3.0f, 3.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
}

// Sparks and rings are laid over what is behind them rather than added to it: added light
// vanishes on a bar's white flash and a pale sky, where the burst most needs to read.
// Seconds a one-shot effect plays past its burst: long enough that the burst is in it.
constexpr float kBurstPlay = 0.1f;

void OneShot(ParticleSystem& effect, int count, std::uint32_t seed) {
    effect.playOnAwake = false;
    effect.looping = false;
    effect.duration = kBurstPlay;
    effect.rateOverTime = 0.0f;
    effect.bursts = {{0.0f, count}};
    effect.maxParticles = count;
    effect.simulationSpace = engine::render::ParticleSimulationSpace::World;
    effect.blend = BlendMode::Alpha;
    effect.autoRandomSeed = false;
    effect.randomSeed = seed;
}

// A single camera-facing particle that grows from its centre and fades.
ParticleSystem& Flash(engine::GameObject& parent, const char* name, glm::vec4 color, float size,
                      const engine::render::TextureData& texture, std::uint32_t seed) {
    auto& flash = engine::CreateGameObject(name, &parent).AddComponent<ParticleSystem>();
    OneShot(flash, 1, seed);
    flash.startLifetime = kRingLifetime;
    flash.startSpeed = 0.0f;
    flash.startSize = size;
    flash.startColor = color;
    flash.shape.type = ParticleShapeType::Sphere;
    flash.shape.radius = 0.0f;
    flash.sizeOverLifetime = Opening();
    flash.colorOverLifetime = FadingOut();
    flash.texture = &texture;
    // The flash faces the camera, so any of it below the bar's top would be cut off inside
    // the bar: it stands on the bar instead, its ring's lowest point on the top face.
    flash.transform().SetLocalPosition({0.0f, size * 0.5f * kRingBand, 0.0f});
    return flash;
}

// One tier's burst: star sparks flying out in its colour, a shock ring of the same colour
// and a white core, all scaled by the tier.
ParticleSystem& BuildStageBurst(engine::GameObject& root, const std::string& name,
                                const Gameplay::StreakLook& look, std::uint32_t seed, bool embers) {
    auto& sparks = engine::CreateGameObject(name, &root).AddComponent<ParticleSystem>();
    OneShot(sparks, look.sparks, seed);
    sparks.startLifetime =
        engine::render::MinMaxFloat::Between(kSparkLifetime * 0.6f, kSparkLifetime);
    sparks.startSpeed =
        engine::render::MinMaxFloat::Between(look.sparkSpeed * 0.55f, look.sparkSpeed);
    sparks.startSize = engine::render::MinMaxFloat::Between(look.sparkSize * 0.7f, look.sparkSize);
    sparks.startRotation = engine::render::MinMaxFloat::Between(0.0f, 90.0f);
    sparks.startColor = look.color;
    sparks.gravityModifier = embers ? -kSparkGravity : kSparkGravity;
    sparks.shape.type = embers ? ParticleShapeType::Hemisphere : ParticleShapeType::Sphere;
    sparks.shape.radius = kSparkSpread;
    sparks.shape.emitFromEdge = true;
    sparks.colorOverLifetime = FadingOut();
    sparks.sizeOverLifetime = Shrinking();
    sparks.texture = &engine::render::EffectTextures::Sparkle();
    if (embers) {
        sparks.startSpeed = engine::render::MinMaxFloat::Between(look.sparkSpeed * 0.4f,
                                                                 look.sparkSpeed + kFeverEmberLift);
    }
    engine::GameObject& stage = sparks.gameObject();
    Flash(stage, "Ring", look.color, look.ringSize, engine::render::EffectTextures::Ring(),
          seed + 1);
    Flash(stage, "Core", kCoreFlash, look.ringSize * kCoreShare,
          engine::render::EffectTextures::SoftDot(), seed + 2)
        .blend = BlendMode::Additive;
    if (embers) {
        // Fever rings twice: a second, wider ring in the stage colour behind the first.
        Flash(stage, "Outer Ring",
              Gameplay::StreakLook::ForTier(Gameplay::StreakLook::kStageTiers - 1).color,
              look.ringSize * kFeverOuterRing, engine::render::EffectTextures::Ring(), seed + 3);
    }
    return sparks;
}

engine::GameObject& BuildBurst(engine::GameObject* parent) {
    engine::GameObject& root = engine::CreateGameObject("PerfectBurst", parent);
    auto& stages = root.AddComponent<Gameplay::PerfectJumpParticles>();
    std::uint32_t seed = 1;
    for (int tier = 0; tier < Gameplay::StreakLook::kStageTiers; ++tier) {
        stages.particles.emplace_back(&BuildStageBurst(root, "Stage " + std::to_string(tier + 1),
                                                       Gameplay::StreakLook::ForTier(tier), seed,
                                                       false));
        seed += 8;
    }
    stages.fever = &BuildStageBurst(
        root, "Fever", Gameplay::StreakLook::ForTier(Gameplay::StreakLook::kFeverTier), seed, true);
    return root;
}

engine::GameObject& BuildBonusText(engine::GameObject* parent) {
    return RisingLabel{glm::vec4(1.0f), glm::vec4(0.0f), kBonusRise, kBonusSeconds, kBonusFadeDelay}
        .Build(parent, "PerfectBonus");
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
    // Sparks stay where they were emitted, so a moving root leaves them behind instead of dragging
    // them along.
    sparks.simulationSpace = engine::render::ParticleSimulationSpace::World;
    sparks.colorOverLifetime =
        ColorGradient({{glm::vec3(1.0f, 0.85f, 0.4f), 0.0f}, {glm::vec3(1.0f, 0.35f, 0.15f), 1.0f}},
                      {{0.9f, 0.0f}, {0.0f, 1.0f}});
    sparks.sizeOverLifetime = Shrinking();
    sparks.blend = BlendMode::Additive;
    // At 45 sparks a second living at most 0.6 seconds, about 27 are alive at once, well under
    // this cap.
    sparks.maxParticles = 64;
    auto& trail = root.AddComponent<engine::render::TrailRenderer>();
    trail.time = 0.3f;
    trail.widthMultiplier = 0.8f;
    trail.widthCurve = Shrinking();
    // Only the red, green and blue of the glow are used; the trail's alpha comes from its own
    // keys, 0.6 down to 0.
    trail.colorGradient =
        ColorGradient({{glm::vec3(kFeverGlow), 0.0f}}, {{0.6f, 0.0f}, {0.0f, 1.0f}});
    trail.blend = BlendMode::Additive;
    return root;
}

// Fireworks over a completed level: shells that burst one after another in front of the
// camera (its child, metres in its own frame, looking along +z), each a sphere of sparks
// that droops and fades. Bursts come at least kShellGap apart, so the sky never flashes
// more than three times a second.
struct Shell {
    glm::vec3 at;
    float time;  // seconds after the fireworks start
    glm::vec4 color;
};
// High in the view and nearer than the tower's far end, so the shells burst over the tower
// top rather than behind it.
constexpr glm::vec3 kFireworksInView{0.0f, 2.4f, 10.0f};
constexpr float kShellGap = 0.4f;
constexpr std::array<Shell, 6> kShells{{
    {{-2.6f, 0.6f, 0.0f}, 0.0f, {1.00f, 0.76f, 0.12f, 1.0f}},
    {{2.4f, 1.6f, 0.5f}, kShellGap, {0.22f, 0.90f, 0.78f, 1.0f}},
    {{0.0f, 2.6f, 1.0f}, kShellGap * 2.0f, {0.98f, 0.32f, 0.82f, 1.0f}},
    {{-1.8f, 2.2f, 0.5f}, kShellGap * 3.0f, {0.45f, 0.60f, 1.00f, 1.0f}},
    {{2.0f, -0.2f, -0.5f}, kShellGap * 4.0f, {1.00f, 0.45f, 0.30f, 1.0f}},
    {{0.2f, 1.0f, 0.0f}, kShellGap * 5.0f, {1.00f, 0.95f, 0.70f, 1.0f}},
}};
constexpr int kShellSparks = 90;
constexpr float kShellSpeed = 3.2f;        // metres per second: a burst a few metres across
constexpr float kShellSparkLife = 1.2f;    // seconds
constexpr float kShellGravity = 0.3f;      // the sparks droop as they fade
constexpr float kFireworksSeconds = 5.0f;  // the show and its last spark, then it is put away
constexpr float kShellSparkSize = 0.6f;    // metres across at most
constexpr float kShellCore = 0.1f;         // metres: the sparks leave from a tight ball

// The copy stands at the camera (its pool puts it there) and the shells in view in front;
// when the show is over the copy is put away for the next level, which plays it again.
engine::GameObject& BuildFireworks(engine::GameObject* parent) {
    engine::GameObject& root = engine::CreateGameObject("Fireworks", parent);
    engine::GameObject& inView = engine::CreateGameObject("InView", &root);
    inView.transform().SetLocalPosition(kFireworksInView);
    std::uint32_t seed = 101;
    for (const Shell& shell : kShells) {
        auto& sparks = engine::CreateGameObject("Shell", &inView).AddComponent<ParticleSystem>();
        sparks.transform().SetLocalPosition(shell.at);
        OneShot(sparks, kShellSparks, seed++);
        sparks.playOnAwake = true;
        sparks.duration = shell.time + kBurstPlay;
        sparks.bursts = {{shell.time, kShellSparks}};
        sparks.simulationSpace = engine::render::ParticleSimulationSpace::Local;
        sparks.startLifetime =
            engine::render::MinMaxFloat::Between(kShellSparkLife * 0.7f, kShellSparkLife);
        sparks.startSpeed = engine::render::MinMaxFloat::Between(kShellSpeed * 0.7f, kShellSpeed);
        sparks.startSize =
            engine::render::MinMaxFloat::Between(kShellSparkSize * 0.6f, kShellSparkSize);
        sparks.startColor = shell.color;
        sparks.gravityModifier = kShellGravity;
        sparks.shape.type = ParticleShapeType::Sphere;
        sparks.shape.radius = kShellCore;
        sparks.shape.emitFromEdge = true;
        sparks.colorOverLifetime = FadingOut();
        sparks.sizeOverLifetime = Shrinking();
        sparks.texture = &engine::render::EffectTextures::Sparkle();
    }
    root.AddComponent<Framework::Utility::AutoDeactivateObject>().activateAfterSeconds =
        kFireworksSeconds;
    return root;
}

}  // namespace

RunEffects RunEffects::Register(engine::Engine& engine) {
    RunEffects effects;
    effects.perfectBurst = engine.RegisterTemplate("PerfectBurst", BuildBurst);
    effects.bonusText = engine.RegisterTemplate("PerfectBonus", BuildBonusText);
    effects.feverAura = engine.RegisterTemplate("FeverAura", BuildFeverAura);
    effects.fireworks = engine.RegisterTemplate("Fireworks", BuildFireworks);
    return effects;
}

}  // namespace Kestrow::Pelloran::Scenes
