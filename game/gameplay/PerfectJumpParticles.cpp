#include "game/gameplay/PerfectJumpParticles.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

namespace Kestrow::Pelloran::Gameplay {

void PerfectJumpParticles::PlayParticles(int stage) {
    if (particles.empty()) {
        return;
    }
    const int last = static_cast<int>(particles.size()) - 1;
    const auto chosen = static_cast<std::size_t>(std::clamp(stage, 0, last));
    for (std::size_t i = 0; i < particles.size(); ++i) {
        if (particles[i]) {
            particles[i]->gameObject().SetActive(i == chosen);
        }
    }
    if (engine::render::ParticleSystem* effect = particles[chosen].get()) {
        // A quick second landing bursts again; the sparks of the first fly on.
        effect->Stop();
        effect->Play();
    }
}

}  // namespace Kestrow::Pelloran::Gameplay
