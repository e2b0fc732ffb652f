#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/math/RandomStream.h"
#include "platform/engine/render/fx/ColorGradient.h"
#include "platform/engine/render/fx/EffectRenderer.h"
#include "platform/engine/render/fx/MinMax.h"
#include "platform/engine/render/fx/ParticleShape.h"

namespace engine::render {

enum class ParticleSimulationSpace {
    Local,  // particles move with the emitter's object
    World,  // particles stay where they were emitted as the object moves on
};

// `count` particles at once when a play cycle reaches `time` seconds.
struct ParticleBurst {
    float time = 0.0f;
    int count = 0;
};

// A CPU particle effect: camera-facing quads emitted from a shape, moved by their speed
// and gravity, tinted and sized over their lifetime.
//
// One play runs for `duration` seconds of the scaled clock (Time::deltaTime), emitting
// `rateOverTime` particles a second and each burst at its time; a looping effect starts
// the cycle again, bursts included, until stopped. Each particle lives its start lifetime
// and then goes; Stop ends the emission and lets the live ones finish. An effect played
// once is over after `totalDuration()`, which is how long to wait before removing it.
//
// The simulation runs in LateUpdate, so a Play() from any Update, sequence or delayed
// call shows in the same frame. Particles are kept in a fixed pool of `maxParticles`
// made when the effect first wakes (or when `maxParticles` changes): emission beyond it
// is dropped, and no frame allocates.
//
// Random draws come from the effect's own stream, never the game's: with
// `autoRandomSeed` off every Play() restarts it from `randomSeed`, so a seeded play is the
// same each time; with it on, the world hands the effect a seed when it first emits.
//
// Disabling the effect (or deactivating its object) stops it and clears its particles;
// with `playOnAwake` it plays again each time it is enabled, as a pooled effect expects.
// Sizes are world metres; the emitter's scale moves the shape, not the particles.
class ParticleSystem final : public EffectRenderer {
  public:
    // The pool never grows past this; larger settings are held here with a warning.
    static constexpr int kParticleLimit = 100000;

    // Main settings.
    float duration = 5.0f;  // seconds of one cycle
    bool looping = true;
    bool playOnAwake = true;
    MinMaxFloat startLifetime = 5.0f;    // seconds
    MinMaxFloat startSpeed = 5.0f;       // metres per second, along the shape's direction
    MinMaxFloat startSize = 1.0f;        // metres across
    MinMaxFloat startRotation = 0.0f;    // degrees, counter-clockwise on screen
    MinMaxFloat angularVelocity = 0.0f;  // degrees per second
    MinMaxColor startColor = glm::vec4(1.0f);
    // Times the physics world's gravity (Earth's without one): 1 falls like a body.
    float gravityModifier = 0.0f;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    int maxParticles = 1000;
    bool autoRandomSeed = true;
    std::uint32_t randomSeed = 0;

    // Emission.
    float rateOverTime = 10.0f;  // particles per second
    std::vector<ParticleBurst> bursts;
    ParticleShape shape;

    // Over each particle's life (0 at birth, 1 at death), multiplying the start values.
    ColorGradient colorOverLifetime;  // default: unchanged
    AnimationCurve sizeOverLifetime;  // no keys: unchanged

    // Drawing. No texture draws the shared soft dot.
    BlendMode blend = BlendMode::Alpha;
    const TextureData* texture = nullptr;
    bool fog = true;

    // Starts a play from the beginning of the cycle; nothing while one is going on. Live
    // particles of an earlier play carry on.
    void Play();
    // Ends the emission; the live particles finish their lives.
    void Stop();
    // Removes every live particle at once (emission, if any, goes on).
    void Clear();
    // `count` particles now, from the emitter where it stands, playing or not (nothing
    // while the effect is disabled or its object inactive).
    void Emit(int count);

    // From Play() until Stop(), or until a play that does not loop has emitted its
    // duration and its last particle has died.
    bool isPlaying() const noexcept { return playing_; }
    bool isEmitting() const noexcept { return emitting_; }
    int particleCount() const noexcept { return static_cast<int>(alive_); }
    // Seconds into the current cycle.
    float time() const noexcept { return static_cast<float>(cycleTime_); }
    // How long one play lasts to its last particle: duration plus the longest lifetime.
    float totalDuration() const;

    // A live particle as the simulation keeps it; its position is in the simulation
    // space (the emitter's local space or the world). For inspection and tests.
    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        glm::vec4 startColor{1.0f};
        float startSize = 1.0f;
        float rotation = 0.0f;         // degrees
        float angularVelocity = 0.0f;  // degrees per second
        float age = 0.0f;              // seconds
        float lifetime = 1.0f;         // seconds
    };
    // Index 0 .. particleCount() - 1; any other is a caller bug (asserted; a particle at
    // rest at the origin in release).
    const Particle& particle(int index) const;
    // Where a live particle is in the world now.
    glm::vec3 WorldPosition(int index) const;
    // Its colour and size now, lifetime modifiers applied.
    glm::vec4 CurrentColor(int index) const;
    float CurrentSize(int index) const;

    void Awake() override;
    void LateUpdate() override;

    EffectDrawKey drawKey() const override;
    void AppendGeometry(const CameraView& view, WorldDrawList& list) override;

  private:
    void OnEffectEnable() override;
    void OnEffectDisable() override;

    void EnsurePool();
    void Simulate(float seconds, glm::vec3 gravity);
    // Where new particles start, read once a frame.
    struct EmitterPose {
        glm::mat4 localToWorld{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    EmitterPose CurrentPose() const;
    void EnsureSeeded();
    // The emission of `seconds` of the cycle.
    void Advance(double seconds);
    // The bursts whose time falls in [from, to) of the cycle, and the rate over it.
    void EmitSpan(double from, double to, const EmitterPose& pose);
    void EmitCount(std::int64_t count, const EmitterPose& pose);
    float LifeFraction(const Particle& item) const;
    float SafeDuration() const;

    std::vector<Particle> pool_;
    std::size_t alive_ = 0;
    std::vector<std::uint32_t> drawOrder_;  // scratch for sorting alpha particles
    std::vector<float> drawDepth_;
    RandomStream random_;
    double cycleTime_ = 0.0;
    double emissionCredit_ = 0.0;  // fractional particles owed by the rate
    bool playing_ = false;
    bool emitting_ = false;
    bool seeded_ = false;
    bool warnedDuration_ = false;
    int warnedPoolSetting_ = 0;  // the last bad maxParticles warned about (0 is never bad)
};

}  // namespace engine::render
