#pragma once

#include <glm/vec3.hpp>

#include "platform/engine/Ref.h"

namespace engine {

class Collider;
class GameObject;

// What a component hears in OnCollisionEnter: the other side of a contact that began in
// the latest physics step. The physics layer fills it from the contact manifolds after
// the step; its fields may grow there.
class Collision {
  public:
    Ref<GameObject> gameObject;          // the other object
    Ref<Collider> collider;              // the other object's collider that touched
    glm::vec3 point{0.0f};               // a contact point in world space
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // from the other object towards this one
    glm::vec3 relativeVelocity{0.0f};    // metres per second
};

}  // namespace engine
