/*
 * Keeps a collider's place in the physics world in step with its enabled state and lifetime, and
 * answers queries from the current transforms. A non-null world_ stands for being registered, so
 * removal, trigger changes and shape changes reach the world only then.
 */
#include "platform/engine/physics/Collider.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "platform/engine/Transform.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
    if (world_ != nullptr) {
        world_->RemoveCollider(*this);
    }
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) {
        return;
    }
    // A trigger is a body of its own, so the collider changes body.
    PhysicsWorld* world = world_;
    // The flag changes only between removal and re-adding, so the world never holds the collider
    // under the wrong kind. An unregistered collider just stores it.
    if (world != nullptr) {
        world->RemoveCollider(*this);
    }
    isTrigger_ = trigger;
    if (world != nullptr) {
        world->AddCollider(*this);
    }
}

Rigidbody* Collider::attachedRigidbody() const {
    if (world_ == nullptr) {
        return nullptr;
    }
    for (Transform* t = &transform(); t != nullptr; t = t->parent()) {
        Rigidbody* rigidbody = t->gameObject().GetComponent<Rigidbody>();
        // A Rigidbody that is not in this collider's world is passed over and the climb goes on.
        if (rigidbody != nullptr && rigidbody->world_ == world_) {
            return rigidbody;
        }
    }
    return nullptr;
}

Bounds Collider::bounds() const {
    const Transform& t = transform();
    const glm::mat3 turn = glm::mat3_cast(t.rotation());
    const glm::vec3 half = ScaledHalfExtents(t.lossyScale());
    glm::vec3 extents(0.0f);
    // Each turned axis adds its absolute share: half extents (2, 1, 1) turned 45 degrees about z
    // give about (2.12, 2.12, 1).
    for (int column = 0; column < 3; ++column) {
        extents += glm::abs(turn[column]) * half[column];
    }
    return Bounds{t.TransformPoint(localCenter()), extents};
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) {
        world->AddCollider(*this);
    }
}

void Collider::OnDisable() {
    if (world_ != nullptr) {
        world_->RemoveCollider(*this);
    }
}

void Collider::ShapeChanged() {
    if (world_ != nullptr && body_ != nullptr) {
        world_->MarkDirty(*body_);
    }
}

}  // namespace engine
