#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/render/fx/ParticleSystem.h"

namespace Kestrow::Pelloran::Gameplay {

// The burst a perfect landing leaves, one effect per streak stage: the deeper the streak,
// the richer the burst. Fever has a burst of its own, shown in place of the stage's while
// the player is in fever mode. An effect may carry more effects on its children (a shock
// ring beside the sparks); they all play together.
class PerfectJumpParticles : public engine::Component {
  public:
    std::vector<engine::Ref<engine::render::ParticleSystem>> particles;
    engine::Ref<engine::render::ParticleSystem> fever;

    void Awake() override;

    // Plays the effect of `stage` (held to the stages there are), or the fever effect in
    // fever mode, and keeps every other effect inactive.
    void PlayParticles(int stage);

  private:
    void Play(engine::render::ParticleSystem& effect);

    // Kept between plays so that a perfect landing allocates nothing.
    std::vector<engine::render::ParticleSystem*> playing_;
};

}  // namespace Kestrow::Pelloran::Gameplay
