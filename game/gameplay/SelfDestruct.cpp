/*
 * Counts the remaining seconds down by each frame's delta time and destroys its object once they
 * drop below zero.
 */
#include "game/gameplay/SelfDestruct.h"

#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace Kestrow::Pelloran::Gameplay {

void SelfDestruct::Update() {
    SDTimer -= engine::Time::deltaTime();
    if (SDTimer < 0.0f) {
        engine::Destroy(gameObject());
    }
}

}  // namespace Kestrow::Pelloran::Gameplay
