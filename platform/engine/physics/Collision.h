#pragma once

#include <cstddef>
#include <span>

#include <glm/vec3.hpp>

#include "platform/engine/Ref.h"
#include "platform/engine/physics/ContactPoint.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What a component hears in OnCollisionEnter: the other side of a touch that began in the
// latest physics step (after the debounce described in PhysicsWorld.h). Valid only during
// the call: `contacts` points into the physics world's reusable buffer.
class Collision {
  public:
    Ref<Collider> collider;                  // the other side's collider that touched
    Ref<GameObject> gameObject;              // the object holding that collider
    Ref<Transform> transform;                // that object's transform
    Ref<Transform> root;                     // the root of that object's hierarchy
    Ref<Rigidbody> rigidbody;                // the other side's body; empty for a static collider
    std::span<const ContactPoint> contacts;  // at least one point
    glm::vec3 point{0.0f};                   // the first contact point
    glm::vec3 normal{0.0f, 1.0f, 0.0f};      // the first point's normal (other towards this)
    // This side's velocity minus the other side's, both as they were before the step
    // (metres per second), so a landing reports its impact speed.
    glm::vec3 relativeVelocity{0.0f};

    std::size_t contactCount() const noexcept { return contacts.size(); }
    const ContactPoint& GetContact(std::size_t index) const { return contacts[index]; }
};

}  // namespace engine
