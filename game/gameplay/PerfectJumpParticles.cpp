/*
 * Picks one burst for a perfect landing, activates it and deactivates the rest, then restarts it
 * with the effects on its children; the player's fever flag is read afresh at each call.
 */
#include "game/gameplay/PerfectJumpParticles.h"

#include <algorithm>

#include "game/gameplay/Player.h"
#include "platform/engine/GameObject.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

// More effects under one stage than any burst of ours carries.
constexpr std::size_t kEffectsPerStage = 8;

bool InFever() {
    const Player* player = Player::Instance.get();
    return player != nullptr && player->enableFeverMode;
}

}  // namespace

void PerfectJumpParticles::Awake() {
    playing_.reserve(kEffectsPerStage);
}

void PerfectJumpParticles::PlayParticles(int stage) {
    engine::render::ParticleSystem* chosen = nullptr;
    // Without a fever effect, the stage's burst plays even in fever mode.
    if (fever && InFever()) {
        chosen = fever.get();
    } else if (!particles.empty()) {
        const int last = static_cast<int>(particles.size()) - 1;
        // With three effects, stage 5 gives index 2 and a negative stage gives index 0.
        chosen = particles[static_cast<std::size_t>(std::clamp(stage, 0, last))].get();
    }
    // Activation has to come before Play, whose search leaves out inactive effects.
    for (const engine::Ref<engine::render::ParticleSystem>& effect : particles) {
        if (effect) {
            effect->gameObject().SetActive(effect.get() == chosen);
        }
    }
    if (fever) {
        fever->gameObject().SetActive(fever.get() == chosen);
    }
    if (chosen != nullptr) {
        Play(*chosen);
    }
}

void PerfectJumpParticles::Play(engine::render::ParticleSystem& effect) {
    // Clearing keeps the vector's capacity, so the storage reserved in Awake is used again.
    playing_.clear();
    effect.gameObject().GetComponentsInChildren(playing_, false);
    for (engine::render::ParticleSystem* part : playing_) {
        // A quick second landing bursts again; the sparks of the first fly on.
        part->Stop();
        part->Play();
    }
}

}  // namespace Kestrow::Pelloran::Gameplay
