/*
 * Records the world rotation once in Awake, then writes it back last in every Update, overriding
 * both Euler resets before it.
 */
#include "game/gameplay/LockRotation.h"

#include "platform/engine/GameObject.h"

namespace Kestrow::Pelloran::Gameplay {

void LockRotation::Awake() {
    rotation = transform().rotation();
}

void LockRotation::Update() {
    transform().SetEulerAngles(glm::vec3(0.0f));
    transform().SetLocalEulerAngles(glm::vec3(0.0f));
    transform().SetRotation(rotation);
}

}  // namespace Kestrow::Pelloran::Gameplay
