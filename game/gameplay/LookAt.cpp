/*
 * Reads the target's position once a frame, then turns the eyes that still exist towards that one
 * point.
 */
#include "game/gameplay/LookAt.h"

#include "platform/engine/GameObject.h"

namespace Kestrow::Pelloran::Gameplay {

void LookAt::Update() {
    if (!lookAtTarget) {
        return;
    }
    const glm::vec3 target = lookAtTarget->transform().position();
    for (const engine::Ref<engine::GameObject>& eye : eyes) {
        if (eye) {
            eye->transform().LookAt(target);
        }
    }
}

}  // namespace Kestrow::Pelloran::Gameplay
