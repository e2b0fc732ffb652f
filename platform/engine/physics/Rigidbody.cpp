/*
 * Holds a body's settings and passes velocity, pose and force requests on to its Bullet body.
 * world_ and body_ are not assigned here: the friend classes fill them in, so the methods that use
 * either pointer test it first. Setters store their value and then call ApplySettings if a body
 * exists; without one, the stored value is all that changes. Velocity writes, forces and torques
 * act on a dynamic body and are dropped otherwise, not queued for later. Pose reads and moves fall
 * back to the object's transform instead.
 */
#include "platform/engine/physics/Rigidbody.h"

#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/BulletMath.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/time/Time.h"

namespace engine {

using bulletmath::ToBt;
using bulletmath::ToGlm;

Rigidbody::~Rigidbody() {
    if (world_ != nullptr) {
        world_->RemoveRigidbody(*this);
    }
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) {
        world->AddRigidbody(*this);
    }
}

// Leaves through world_, not PhysicsWorld::Current(), because another stepper may have been
// installed since this body was entered.
void Rigidbody::OnDisable() {
    if (world_ != nullptr) {
        world_->RemoveRigidbody(*this);
    }
}

void Rigidbody::SetMass(float kilograms) {
    // The negated comparison refuses NaN along with zero and negatives, as NaN compares false with
    // everything; isfinite adds infinity. The old mass stays in force.
    if (!(kilograms > 0.0f) || !std::isfinite(kilograms)) {
        Log::Warning("Rigidbody: mass {} refused; it stays {} kg", kilograms, mass_);
        return;
    }
    mass_ = kilograms;
    if (body_ != nullptr) {
        body_->ApplySettings();
    }
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) {
        return;
    }
    isKinematic_ = kinematic;
    if (body_ != nullptr) {
        body_->ApplySettings();
    }
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    if (body_ != nullptr) {
        body_->ApplySettings();
    }
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    if (body_ != nullptr) {
        body_->ApplySettings();
    }
}

void Rigidbody::SetDetectCollisions(bool detect) {
    if (detectCollisions_ == detect) {
        return;
    }
    detectCollisions_ = detect;
    if (body_ != nullptr) {
        body_->ApplySettings();
    }
}

glm::vec3 Rigidbody::velocity() const {
    return body_ != nullptr ? ToGlm(body_->bullet().getLinearVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::SetVelocity(glm::vec3 metresPerSecond) {
    if (body_ != nullptr && body_->isDynamic()) {
        btRigidBody& b = body_->bullet();
        // Bullet's setter stores what it is given, so the factor is applied here: with a linear
        // factor of (1, 0, 1), a request of (3, 5, 0) becomes (3, 0, 0).
        b.setLinearVelocity(ToBt(metresPerSecond) * b.getLinearFactor());
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    return body_ != nullptr ? ToGlm(body_->bullet().getAngularVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(glm::vec3 radiansPerSecond) {
    if (body_ != nullptr && body_->isDynamic()) {
        btRigidBody& b = body_->bullet();
        b.setAngularVelocity(ToBt(radiansPerSecond) * b.getAngularFactor());
    }
}

glm::vec3 Rigidbody::position() const {
    // A body can exist without being in Bullet's world, so having a body is not enough: the
    // transform answers until inWorld() holds.
    if (body_ != nullptr && body_->inWorld()) {
        return ToGlm(body_->bullet().getWorldTransform().getOrigin());
    }
    return transform().position();
}

glm::quat Rigidbody::rotation() const {
    if (body_ != nullptr && body_->inWorld()) {
        return ToGlm(body_->bullet().getWorldTransform().getRotation());
    }
    return transform().rotation();
}

// The two branches differ in timing: a kinematic target waits on the body for the next step, while
// the transform changes at once, also for a kinematic object that has no body yet.
void Rigidbody::MovePosition(glm::vec3 position) {
    if (body_ != nullptr && isKinematic_) {
        body_->SetPendingPosition(position);
    } else {
        transform().SetPosition(position);
    }
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    if (body_ != nullptr && isKinematic_) {
        body_->SetPendingRotation(rotation);
    } else {
        transform().SetRotation(rotation);
    }
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    if (body_ == nullptr || !body_->isDynamic()) {
        return;
    }
    btRigidBody& b = body_->bullet();
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            // Bullet divides by mass when it integrates, so multiplying first cancels it: an
            // acceleration of 3 on a 2 kg body is a force of 6, which gives 3 again.
            b.applyCentralForce(ToBt(force * mass_));
            break;
        case ForceMode::Impulse:
            // An impulse changes the velocity during this call, whereas the forces above add up in
            // Bullet until a step uses them.
            b.applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            b.applyCentralImpulse(ToBt(force * mass_));
            break;
    }
}

void Rigidbody::AddForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode) {
    if (body_ == nullptr || !body_->isDynamic()) {
        return;
    }
    btRigidBody& b = body_->bullet();
    // Bullet wants the point as an offset from the centre of mass in world axes, not as a world
    // position. A zero arm gives no turn, the same result as AddForce.
    const btVector3 arm = ToBt(worldPoint) - b.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            b.applyForce(ToBt(force), arm);
            break;
        case ForceMode::Acceleration:
            b.applyForce(ToBt(force * mass_), arm);
            break;
        case ForceMode::Impulse:
            b.applyImpulse(ToBt(force), arm);
            break;
        case ForceMode::VelocityChange:
            // The mass factor cancels for the linear part; the spin still depends on the body's
            // inertia.
            b.applyImpulse(ToBt(force * mass_), arm);
            break;
    }
}

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
    if (body_ == nullptr || !body_->isDynamic()) {
        return;
    }
    btRigidBody& b = body_->bullet();
    switch (mode) {
        case ForceMode::Force:
            // Torque and torque impulse go through the inertia tensor, so the same value turns a
            // heavy or wide body less.
            b.applyTorque(ToBt(torque));
            break;
        case ForceMode::Impulse:
            b.applyTorqueImpulse(ToBt(torque));
            break;
        // Mass-independent modes change the spin directly: over one step for Acceleration.
        case ForceMode::Acceleration:
            // At a fixed step of 0.02 s, a value of 10 adds 0.2 rad/s per call. The factor is
            // applied to the added part, so frozen axes gain no spin.
            b.setAngularVelocity(b.getAngularVelocity() +
                                 ToBt(torque * Time::fixedDeltaTime()) * b.getAngularFactor());
            break;
        case ForceMode::VelocityChange:
            b.setAngularVelocity(b.getAngularVelocity() + ToBt(torque) * b.getAngularFactor());
            break;
    }
}

}  // namespace engine
