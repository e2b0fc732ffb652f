#pragma once

#include <glm/vec3.hpp>

#include "platform/engine/Ref.h"

namespace engine {

class Collider;
class Rigidbody;

// The nearest solid collider a ray met.
struct RaycastHit {
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // empty for a static collider
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // the surface normal at the hit, unit
    float distance = 0.0f;               // metres from the ray's origin
};

}  // namespace engine
