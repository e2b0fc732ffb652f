#pragma once

#include <memory>

#include "platform/engine/SceneTemplate.h"

namespace Kestrow::Pelloran::Gameplay {

// One stage of a perfect streak (designer data on the player).
struct PerfectJumpSequence {
    int JumpCount = 0;  // perfect landings that complete this stage
    int Score = 0;      // bonus added to the score for each perfect landing in this stage
    std::shared_ptr<const engine::SceneTemplate> oldAnimation;
    std::shared_ptr<const engine::SceneTemplate> newAnimation;  // the stage's particle effect
};

}  // namespace Kestrow::Pelloran::Gameplay
