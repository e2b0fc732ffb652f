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

#include "platform/engine/Transform.h"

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
//
// Watch list: a body that may have work in the next step (awake, moved, given a move, just
// built) puts itself on the world's watch list, so that a step visits those bodies only and
// not the thousands at rest. The body stays listed until the world finds it quiet().
class PhysicsBody final : public Transform::Listener {
  public:
    // `sequence` orders bodies as they were made; `watchList` is the world's.
    PhysicsBody(btDiscreteDynamicsWorld& world, GameObject& owner, Rigidbody* rigidbody,
                bool trigger, std::uint64_t sequence, std::vector<PhysicsBody*>& watchList);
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
    // On the world's list of bodies to rebuild before the next step.
    bool dirtyListed() const noexcept { return dirtyListed_; }
    void SetDirtyListed(bool listed) noexcept { dirtyListed_ = listed; }
    // How a rebuilt body that was out of the world comes in: into Bullet's world, or counted
    // in but parked, for a body that nothing can reach yet (the world decides and files it).
    enum class Entry { Enter, Parked };
    // Rebuilds the compound shape from the colliders' current places, then the settings;
    // enters the world when there is at least one collider.
    void Rebuild(Entry entry = Entry::Enter);
    // Mass, kind, gravity, axis factors and collision filter from the Rigidbody's settings.
    void ApplySettings();

    // Before a step: a transform moved by game code teleports the body; a kinematic body
    // gets its target (the pending move, else where it is) in its motion state.
    void SyncFromTransform();
    void Wake();
    void Rest();
    // After a step: the transform takes the simulated place (dynamic, or a kinematic move).
    void SyncToTransform();
    void SetPendingPosition(glm::vec3 position) noexcept {
        pendingPosition_ = position;
        Watch();
    }
    void SetPendingRotation(const glm::quat& rotation) noexcept {
        pendingRotation_ = rotation;
        Watch();
    }

    // Linear velocity before the latest step (dynamic), or the one Bullet derived for the
    // step (kinematic); zero for static bodies. Metres per second.
    glm::vec3 contactVelocity() const noexcept { return contactVelocity_; }
    void RecordContactVelocity();
    // True for a resting body that neither moved nor was moved this step and already reports
    // no contact velocity: the after-step work would change nothing.
    bool settled() const noexcept { return asleep_ && contactVelocity_ == glm::vec3(0.0f); }

    std::uint64_t sequence() const noexcept { return sequence_; }
    // Its place in the world's list of bodies, which the world keeps up to date.
    std::size_t slot() const noexcept { return slot_; }
    void SetSlot(std::size_t slot) noexcept { slot_ = slot; }
    bool watched() const noexcept { return watched_; }
    // Out of the world, or settled with no move pending and its transform as last synced:
    // the next step would do nothing for it.
    bool quiet() const noexcept {
        return !inWorld_ ||
               (settled() && !pendingPosition_ && !pendingRotation_ && !transformChanged_);
    }
    // The world took the body off its watch list.
    void Unwatch() noexcept { watched_ = false; }

    // Parking: a quiet body that no dynamic body can reach leaves Bullet's world, whose every
    // step walks all the bodies it holds, and comes back before anything could touch it. It
    // still counts as in the world here. Only the world (PhysicsWorld, BodyParking) parks it.
    bool parked() const noexcept { return parked_; }
    void Park() noexcept;
    void Unpark() noexcept;
    // In the world's list of quiet bodies that may be parked.
    bool standingBy() const noexcept { return standingBy_; }
    void SetStandingBy(bool standingBy) noexcept { standingBy_ = standingBy; }
    // Where Bullet would place the body now, in world metres.
    void WorldBounds(glm::vec3& min, glm::vec3& max) const noexcept;

    void OnTransformChanged() noexcept override;

  private:
    void Watch() noexcept;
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
    std::uint64_t sequence_;
    std::size_t slot_ = 0;
    std::vector<PhysicsBody*>& watchList_;
    bool watched_ = false;
    bool parked_ = false;
    bool standingBy_ = false;
    // The transform (or a parent) changed since SyncFromTransform last read it.
    bool transformChanged_ = true;
    bool inWorld_ = false;
    bool dirty_ = true;
    bool dirtyListed_ = false;
};

}  // namespace engine
