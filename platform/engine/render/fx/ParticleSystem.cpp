/*
 * Simulates one emitter's particles on the CPU and turns them into camera-facing quads. The first
 * alive_ slots of pool_ are the live particles and the rest are spare, so emission, death and
 * clearing work mostly by moving that count. Each LateUpdate fits the pool to its setting, ages
 * and moves what is alive, then emits for the time that passed. AppendGeometry later reads the
 * same slots, once per camera, and changes no particle. An index names a slot rather than a
 * particle, because a death moves the last live particle into the gap.
 */
#include "platform/engine/render/fx/ParticleSystem.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numeric>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/render/fx/EffectGeometry.h"
#include "platform/engine/render/fx/EffectTextures.h"
#include "platform/engine/render/fx/EffectsWorld.h"
#include "platform/engine/time/Time.h"

namespace engine::render {
namespace {

// A cycle shorter than this (or a duration that is not a number) is read as this long:
// a few frames, enough for a burst at 0 to fire once per cycle.
constexpr float kMinDuration = 0.05f;
// A long frame of a short loop wraps the cycle several times; past this many wraps in one
// frame the rest of the frame's emission is dropped rather than spun through.
constexpr int kMaxCyclesPerFrame = 16;
// Rate emission counts whole particles; the float clock can leave 60 frames of 1/60 s a
// hair short of one second, which must still give the tenth particle of a 10/s rate.
constexpr double kCreditTolerance = 1e-6;

// Negative, infinite and NaN settings all read as 0, so a bad rate emits nothing.
float NonNegative(float value) {
    return std::isfinite(value) && value > 0.0f ? value : 0.0f;
}

}  // namespace

void ParticleSystem::Awake() {
    EnsurePool();
}

void ParticleSystem::OnEffectEnable() {
    if (playOnAwake) {
        Play();
    }
}

// Live particles are dropped too, so enabling the effect again starts from an empty pool.
void ParticleSystem::OnEffectDisable() {
    playing_ = false;
    emitting_ = false;
    alive_ = 0;
}

// Does nothing while emission is still running, so a repeated call neither restarts the cycle nor
// repeats its bursts. Particles left from an earlier run stay alive.
void ParticleSystem::Play() {
    if (emitting_) {
        return;
    }
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0.0;
    emissionCredit_ = 0.0;
    // A fixed seed is applied again on each start, so every run draws the same sequence. An
    // automatic one is taken once, in EnsureSeeded, and later runs carry on along its stream.
    if (!autoRandomSeed) {
        random_.InitState(randomSeed);
        seeded_ = true;
    }
}

// Ends emission only; particles already out live on, since LateUpdate simulates them whatever
// these flags say.
void ParticleSystem::Stop() {
    playing_ = false;
    emitting_ = false;
}

void ParticleSystem::Clear() {
    alive_ = 0;
}

float ParticleSystem::SafeDuration() const {
    return std::isfinite(duration) && duration >= kMinDuration ? duration : kMinDuration;
}

// One cycle plus the longest life a particle emitted at its very end can have: a 2 s duration with
// lifetimes between 1 and 3 s gives 5 s.
float ParticleSystem::totalDuration() const {
    return SafeDuration() + NonNegative(startLifetime.Largest());
}

void ParticleSystem::EnsurePool() {
    const int wanted = std::clamp(maxParticles, 0, kParticleLimit);
    const auto size = static_cast<std::size_t>(wanted);
    // Remembers the value warned about, so a bad setting is logged once rather than every frame,
    // and a different bad value is logged again.
    if (wanted != maxParticles && maxParticles != warnedPoolSetting_) {
        warnedPoolSetting_ = maxParticles;
        Log::Warning("ParticleSystem '{}': maxParticles {} held at {}", gameObject().name(),
                     maxParticles, wanted);
    }
    if (size == pool_.size()) {
        return;
    }
    pool_.resize(size);
    pool_.shrink_to_fit();
    // When the pool shrinks, the particles in the slots cut off are gone, and the count must not
    // reach past the new end.
    alive_ = std::min(alive_, size);
    drawOrder_.reserve(size);
    drawDepth_.reserve(size);
}

void ParticleSystem::LateUpdate() {
    EnsurePool();
    if (!(std::isfinite(duration) && duration >= kMinDuration) && !warnedDuration_) {
        Log::Warning("ParticleSystem '{}': duration {} s read as {} s", gameObject().name(),
                     duration, kMinDuration);
        warnedDuration_ = true;
    }
    const float seconds = Time::deltaTime();
    glm::vec3 gravity{0.0f};
    if (gravityModifier != 0.0f && std::isfinite(gravityModifier)) {
        const PhysicsWorld* physics = PhysicsWorld::Current();
        gravity = (physics != nullptr ? physics->gravity() : PhysicsWorld::kDefaultGravity) *
                  gravityModifier;
        // Local particles keep their velocity in the emitter's axes, so world gravity is turned
        // into them; a tilted emitter's particles still fall straight down in the world.
        if (simulationSpace == ParticleSimulationSpace::Local) {
            gravity = transform().InverseTransformDirection(gravity);
        }
    }
    // Moving comes before emitting, so particles born this frame are first drawn at their start
    // position with age 0.
    Simulate(seconds, gravity);
    Advance(static_cast<double>(seconds));
    // A run that ended by itself counts as playing until its last particle has died.
    if (playing_ && !emitting_ && alive_ == 0) {
        playing_ = false;
    }
}

void ParticleSystem::Simulate(float seconds, glm::vec3 gravity) {
    std::size_t index = 0;
    while (index < alive_) {
        Particle& item = pool_[index];
        item.age += seconds;
        if (item.age >= item.lifetime) {
            // The last live particle fills the gap and index stays put, so the moved one is still
            // aged and moved this frame. This keeps the live slots contiguous but not in order of
            // birth.
            item = pool_[--alive_];
            continue;
        }
        // Velocity changes before position: from rest, with gravity -10 and a 0.1 s step, velocity
        // becomes -1 and the particle moves -0.1.
        item.velocity += gravity * seconds;
        item.position += item.velocity * seconds;
        item.rotation += item.angularVelocity * seconds;
        ++index;
    }
}

// Works whether or not the system is playing, and leaves the cycle clock and the rate's credit
// alone.
void ParticleSystem::Emit(int count) {
    if (count <= 0 || !isActiveAndEnabled()) {
        return;
    }
    EnsurePool();
    EnsureSeeded();
    EmitCount(count, CurrentPose());
}

ParticleSystem::EmitterPose ParticleSystem::CurrentPose() const {
    const Transform& place = transform();
    return EmitterPose{place.localToWorldMatrix(), place.rotation()};
}

void ParticleSystem::EnsureSeeded() {
    if (!seeded_) {
        random_.InitState(world() != nullptr ? world()->NextAutoSeed() : 0u);
        seeded_ = true;
    }
}

// Splits the frame at the cycle's end. With a looping 1 s cycle at 0.9 and a 0.25 s frame, it
// emits for 0.9 to 1, wraps, emits for 0 to 0.15 and leaves the clock at 0.15. The whole frame
// uses one emitter pose.
void ParticleSystem::Advance(double seconds) {
    if (!emitting_) {
        return;
    }
    EnsureSeeded();
    const EmitterPose pose = CurrentPose();
    const auto length = static_cast<double>(SafeDuration());
    double remaining = seconds;
    for (int cycle = 0; cycle < kMaxCyclesPerFrame; ++cycle) {
        const double end = cycleTime_ + remaining;
        if (end < length) {
            EmitSpan(cycleTime_, end, pose);
            cycleTime_ = end;
            return;
        }
        EmitSpan(cycleTime_, length, pose);
        remaining = end - length;
        if (!looping) {
            cycleTime_ = length;
            emitting_ = false;
            return;
        }
        cycleTime_ = 0.0;
    }
}

void ParticleSystem::EmitSpan(double from, double to, const EmitterPose& pose) {
    for (const ParticleBurst& burst : bursts) {
        const auto at = static_cast<double>(burst.time);
        // The span includes its start but not its end, so adjoining spans never fire a burst
        // twice, a zero-length frame fires none, and a burst timed exactly at the cycle's end does
        // not fire.
        if (at >= from && at < to) {
            EmitCount(burst.count, pose);
        }
    }
    const auto rate = static_cast<double>(NonNegative(rateOverTime));
    // Fractions carry over between frames: at 10 per second, 1/60 s adds about 0.167, so a
    // particle comes out every sixth frame.
    emissionCredit_ += rate * (to - from);
    const double whole = std::floor(emissionCredit_ + kCreditTolerance);
    // The tolerance can round up to a particle not quite earned, which would leave the credit
    // slightly below zero.
    emissionCredit_ = std::max(0.0, emissionCredit_ - whole);
    EmitCount(static_cast<std::int64_t>(whole), pose);
}

void ParticleSystem::EmitCount(std::int64_t count, const EmitterPose& pose) {
    const bool inWorld = simulationSpace == ParticleSimulationSpace::World;
    // A full pool drops the rest of the request; live particles are never replaced.
    for (std::int64_t i = 0; i < count && alive_ < pool_.size(); ++i) {
        // The order of these draws is part of what a seed means: reordering them changes every
        // seeded effect. They all happen before the lifetime check, so a rejected particle uses up
        // its numbers too.
        const ParticleShape::Emission start = shape.Emit(random_);
        Particle item;
        item.lifetime = startLifetime.Pick(random_);
        const float speed = startSpeed.Pick(random_);
        item.startSize = startSize.Pick(random_);
        item.rotation = startRotation.Pick(random_);
        item.angularVelocity = angularVelocity.Pick(random_);
        item.startColor = startColor.Pick(random_);
        if (!(item.lifetime > 0.0f) || !std::isfinite(item.lifetime)) {
            continue;
        }
        if (inWorld) {
            item.position = glm::vec3(pose.localToWorld * glm::vec4(start.position, 1.0f));
            // The matrix places the start point, scale included, but only the rotation turns the
            // direction, so emitter scale does not change the speed.
            item.velocity = pose.rotation * start.direction * speed;
        } else {
            item.position = start.position;
            item.velocity = start.direction * speed;
        }
        pool_[alive_++] = item;
    }
}

float ParticleSystem::LifeFraction(const Particle& item) const {
    // The division is sound because EmitCount stores only finite lifetimes above zero.
    return std::clamp(item.age / item.lifetime, 0.0f, 1.0f);
}

const ParticleSystem::Particle& ParticleSystem::particle(int index) const {
    assert(index >= 0 && static_cast<std::size_t>(index) < alive_ && "no such particle");
    if (index < 0 || static_cast<std::size_t>(index) >= alive_) {
        static const Particle none;
        return none;
    }
    return pool_[static_cast<std::size_t>(index)];
}

glm::vec3 ParticleSystem::WorldPosition(int index) const {
    const Particle& item = particle(index);
    return simulationSpace == ParticleSimulationSpace::Local
               ? transform().TransformPoint(item.position)
               : item.position;
}

glm::vec4 ParticleSystem::CurrentColor(int index) const {
    const Particle& item = particle(index);
    return item.startColor * colorOverLifetime.Evaluate(LifeFraction(item));
}

float ParticleSystem::CurrentSize(int index) const {
    const Particle& item = particle(index);
    // A curve with no keys leaves the start size unchanged.
    const float scale =
        sizeOverLifetime.length() > 0 ? sizeOverLifetime.Evaluate(LifeFraction(item)) : 1.0f;
    return item.startSize * scale;
}

EffectDrawKey ParticleSystem::drawKey() const {
    return {texture != nullptr ? texture : &EffectTextures::SoftDot(), blend, fog};
}

void ParticleSystem::AppendGeometry(const CameraView& view, WorldDrawList& list) {
    if (alive_ == 0) {
        return;
    }
    const bool local = simulationSpace == ParticleSimulationSpace::Local;
    const glm::mat4 toWorld = local ? transform().localToWorldMatrix() : glm::mat4(1.0f);
    drawOrder_.resize(alive_);
    std::iota(drawOrder_.begin(), drawOrder_.end(), 0u);
    if (blend == BlendMode::Alpha) {
        // Alpha blending without depth writes needs the far particles drawn first.
        drawDepth_.resize(alive_);
        for (std::size_t i = 0; i < alive_; ++i) {
            const glm::vec3 centre = glm::vec3(toWorld * glm::vec4(pool_[i].position, 1.0f));
            // Depth is the distance along the view direction: seen from the origin looking along
            // +z, a particle at z = 5 is drawn before one at z = 2.
            drawDepth_[i] = glm::dot(centre - view.position, view.forward);
        }
        std::sort(drawOrder_.begin(), drawOrder_.end(), [this](std::uint32_t a, std::uint32_t b) {
            return drawDepth_[a] > drawDepth_[b];
        });
    }
    for (const std::uint32_t index : drawOrder_) {
        const int slot = static_cast<int>(index);
        const Particle& item = pool_[index];
        const glm::vec3 centre = glm::vec3(toWorld * glm::vec4(item.position, 1.0f));
        const float half = CurrentSize(slot) * 0.5f;
        const float angle = glm::radians(item.rotation);
        const float cosine = std::cos(angle);
        const float sine = std::sin(angle);
        // Turns the camera's axes within the screen plane, counter-clockwise for positive degrees:
        // at 90 the quad's right is the camera's up. The emitter's scale reaches the centre
        // through toWorld but not the quad's size.
        const glm::vec3 halfRight = (view.right * cosine + view.up * sine) * half;
        const glm::vec3 halfUp = (view.up * cosine - view.right * sine) * half;
        effectgeometry::AppendQuad(list, centre, halfRight, halfUp, CurrentColor(slot));
    }
}

}  // namespace engine::render
