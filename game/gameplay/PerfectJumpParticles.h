#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/render/fx/ParticleSystem.h"

namespace Kestrow::Pelloran::Gameplay {

// The burst a perfect landing leaves, one effect per streak stage: the deeper the streak,
// the richer the burst.
class PerfectJumpParticles : public engine::Component {
  public:
    std::vector<engine::Ref<engine::render::ParticleSystem>> particles;

    // Plays the effect of `stage` (held to the stages there are) and keeps every other
    // effect inactive.
    void PlayParticles(int stage);
};

}  // namespace Kestrow::Pelloran::Gameplay
