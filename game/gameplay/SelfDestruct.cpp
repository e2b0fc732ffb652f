/*
 * Counts down by frame time and destroys the whole object below zero; exactly zero waits another
 * frame.
 */
#include "game/gameplay/SelfDestruct.h"

#include "platform/engine/World.h"
#include "platform/engine/time/Time.h"

namespace Kestrow::Pelloran::Gameplay {

void SelfDestruct::Update() {
    SDTimer -= engine::Time::deltaTime();
    if (SDTimer < 0.0f) {
        engine::Destroy(gameObject());
    }
}

}  // namespace Kestrow::Pelloran::Gameplay
