#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/physics/ForceMode.h"
#include "platform/engine/physics/RigidbodyConstraints.h"

namespace engine {

class PhysicsBody;
class PhysicsWorld;

// A body the physics world moves. Its colliders are those on its object and on descendants
// with no nearer Rigidbody (one compound shape). Settings may be made at any time, before
// Awake included; they reach Bullet at once when the body is in a world.
//
// The object's transform follows the body after every step. Game code that moves the
// transform (or its ancestors) teleports the body at the next step, keeping its velocity.
// A kinematic body is moved by MovePosition / MoveRotation instead: the move happens in the
// next step through the body's motion state, so Bullet derives the velocity that pushes what
// it hits, and the transform takes the new place after the step. Bodies never sleep. A body
// with no collider still moves (gravity, velocity) but touches nothing.
class Rigidbody : public Component {
  public:
    static constexpr float kDefaultMass = 1.0f;  // kilograms

    ~Rigidbody() override;

    float mass() const noexcept { return mass_; }
    // Non-positive masses are refused with a log line (a dynamic body needs weight).
    void SetMass(float kilograms);
    bool isKinematic() const noexcept { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    bool useGravity() const noexcept { return useGravity_; }
    void SetUseGravity(bool use);
    RigidbodyConstraints constraints() const noexcept { return constraints_; }
    // Frozen axes keep their current place; velocities along them become zero.
    void SetConstraints(RigidbodyConstraints constraints);
    bool detectCollisions() const noexcept { return detectCollisions_; }
    // Off: the body still moves but touches nothing and nothing touches it.
    void SetDetectCollisions(bool detect);

    // Metres per second; radians per second about each world axis. Frozen axes read and
    // write as zero.
    glm::vec3 velocity() const;
    void SetVelocity(glm::vec3 metresPerSecond);
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(glm::vec3 radiansPerSecond);

    // Where the body is in the simulation (the transform's value until it is in a world).
    glm::vec3 position() const;
    glm::quat rotation() const;
    // Kinematic: the target of the next step (velocity derived). Dynamic: a teleport.
    void MovePosition(glm::vec3 position);
    void MoveRotation(const glm::quat& rotation);

    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    // As AddForce, at a world point: also turns the body about its centre.
    void AddForceAtPosition(glm::vec3 force, glm::vec3 worldPoint,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class Collider;
    friend class PhysicsBody;
    friend class PhysicsWorld;

    PhysicsWorld* world_ = nullptr;
    PhysicsBody* body_ = nullptr;
    float mass_ = kDefaultMass;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool detectCollisions_ = true;
};

}  // namespace engine
