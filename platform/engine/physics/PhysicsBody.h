#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

class btCollisionShape;
class btCompoundShape;
class btDefaultMotionState;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// One Bullet body and what it is made of: the object whose transform it follows, its
// Rigidbody (none for a static collider or a trigger), and its colliders as the children of
// one compound shape (child i is collider i). Owned by the PhysicsWorld; lives no longer
// than its object's components, which remove it in OnDisable.
//
// Kinds: dynamic (a non-kinematic Rigidbody), kinematic (a kinematic Rigidbody, or a
// trigger, which follows its object), static (a solid collider without a Rigidbody).
class PhysicsBody {
  public:
    PhysicsBody(btDiscreteDynamicsWorld& world, GameObject& owner, Rigidbody* rigidbody,
                bool trigger);
    ~PhysicsBody();
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    GameObject& owner() const noexcept { return owner_; }
    Rigidbody* rigidbody() const noexcept { return rigidbody_; }
    btRigidBody& bullet() noexcept { return *body_; }
    const btRigidBody& bullet() const noexcept { return *body_; }
    bool inWorld() const noexcept { return inWorld_; }
    bool isDynamic() const noexcept;
    bool isKinematic() const noexcept;

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    std::span<Collider* const> colliders() const noexcept { return colliders_; }
    // The collider behind a compound child index from a contact or ray (out of range: the
    // first, as a single-shape body reports no index).
    Collider* ColliderAt(int childIndex) const noexcept;

    bool dirty() const noexcept { return dirty_; }
    void MarkDirty() noexcept { dirty_ = true; }
    // Rebuilds the compound shape from the colliders' current places, then the settings;
    // enters the world when there is at least one collider.
    void Rebuild();
    // Mass, kind, gravity, axis factors and collision filter from the Rigidbody's settings.
    void ApplySettings();

    // Before a step: a transform moved by game code teleports the body; a kinematic body
    // gets its target (the pending move, else where it is) in its motion state.
    void SyncFromTransform();
    void Wake();
    void Rest();
    // After a step: the transform takes the simulated place (dynamic, or a kinematic move).
    void SyncToTransform();
    void SetPendingPosition(glm::vec3 position) noexcept { pendingPosition_ = position; }
    void SetPendingRotation(const glm::quat& rotation) noexcept { pendingRotation_ = rotation; }

    // Linear velocity before the latest step (dynamic), or the one Bullet derived for the
    // step (kinematic); zero for static bodies. Metres per second.
    glm::vec3 contactVelocity() const noexcept { return contactVelocity_; }
    void RecordContactVelocity();
    // True for a resting body that neither moved nor was moved this step and already reports
    // no contact velocity: the after-step work would change nothing.
    bool settled() const noexcept { return asleep_ && contactVelocity_ == glm::vec3(0.0f); }

  private:
    void Teleport(glm::vec3 position, const glm::quat& rotation);
    void Enter();
    void Leave();

    btDiscreteDynamicsWorld& world_;
    GameObject& owner_;
    Rigidbody* rigidbody_;
    bool trigger_;
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<Collider*> colliders_;
    std::unique_ptr<btDefaultMotionState> motionState_;
    std::unique_ptr<btRigidBody> body_;
    std::optional<glm::vec3> pendingPosition_;
    std::optional<glm::quat> pendingRotation_;
    glm::vec3 writtenPosition_{0.0f};
    glm::quat writtenRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    // The transform's hierarchy version at the last sync; the largest value forces a check.
    std::uint64_t seenVersion_ = std::numeric_limits<std::uint64_t>::max();
    bool asleep_ = false;
    glm::vec3 contactVelocity_{0.0f};
    int group_ = 0;
    int mask_ = 0;
    bool inWorld_ = false;
    bool dirty_ = true;
};

}  // namespace engine
