#include "platform/engine/physics/PhysicsBody.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/BulletMath.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"

namespace engine {

using bulletmath::ToBt;
using bulletmath::ToGlm;

namespace {

constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kEverything = btBroadphaseProxy::AllFilter;
// Static and kinematic bodies never need contacts with each other.
constexpr int kAllButStatic = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
// Metres: the mass and inertia of a body with no colliders are those of a small ball.
constexpr float kStandInRadius = 0.1f;

btVector3 AxisFactors(RigidbodyConstraints set, RigidbodyConstraints x, RigidbodyConstraints y,
                      RigidbodyConstraints z) {
    return btVector3(HasAny(set, x) ? 0.0f : 1.0f, HasAny(set, y) ? 0.0f : 1.0f,
                     HasAny(set, z) ? 0.0f : 1.0f);
}

}  // namespace

PhysicsBody::PhysicsBody(btDiscreteDynamicsWorld& world, GameObject& owner, Rigidbody* rigidbody,
                         bool trigger, std::uint64_t sequence, std::vector<PhysicsBody*>& watchList)
    : world_(world),
      owner_(owner),
      rigidbody_(rigidbody),
      trigger_(trigger),
      compound_(std::make_unique<btCompoundShape>()),
      sequence_(sequence),
      watchList_(watchList) {
    const Transform& transform = owner.transform();
    writtenPosition_ = transform.position();
    writtenRotation_ = transform.rotation();
    motionState_ = std::make_unique<btDefaultMotionState>(ToBt(writtenPosition_, writtenRotation_));
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, motionState_.get(), compound_.get());
    body_ = std::make_unique<btRigidBody>(info);
    body_->setUserPointer(this);
    body_->forceActivationState(DISABLE_DEACTIVATION);
    owner_.transform().AddListener(*this);
    Watch();
}

PhysicsBody::~PhysicsBody() {
    owner_.transform().RemoveListener(*this);
    Leave();
}

void PhysicsBody::Watch() noexcept {
    if (!watched_) {
        watched_ = true;
        // Reserved by the world as bodies are made, so this does not allocate in play.
        watchList_.push_back(this);
    }
}

void PhysicsBody::OnTransformChanged() noexcept {
    transformChanged_ = true;
    Watch();
}

bool PhysicsBody::isDynamic() const noexcept {
    return rigidbody_ != nullptr && !trigger_ && !rigidbody_->isKinematic();
}

bool PhysicsBody::isKinematic() const noexcept {
    return trigger_ || (rigidbody_ != nullptr && rigidbody_->isKinematic());
}

void PhysicsBody::AddCollider(Collider& collider) {
    if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end()) {
        colliders_.push_back(&collider);
    }
    dirty_ = true;
}

void PhysicsBody::RemoveCollider(Collider& collider) {
    std::erase(colliders_, &collider);
    dirty_ = true;
}

Collider* PhysicsBody::ColliderAt(int childIndex) const noexcept {
    if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < colliders_.size()) {
        return colliders_[static_cast<std::size_t>(childIndex)];
    }
    return colliders_.empty() ? nullptr : colliders_.front();
}

void PhysicsBody::Rebuild(Entry entry) {
    Leave();
    dirty_ = false;
    // Bullet reads the compound's children by pointer, so the body is pointed at the new
    // compound before the old shapes go.
    auto compound = std::make_unique<btCompoundShape>();
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    shapes.reserve(colliders_.size());
    const Transform& ownerTransform = owner_.transform();
    const glm::vec3 ownerPosition = ownerTransform.position();
    const glm::quat toOwner = glm::inverse(ownerTransform.rotation());
    for (Collider* collider : colliders_) {
        const Transform& t = collider->transform();
        std::unique_ptr<btCollisionShape> shape = collider->CreateShape(t.lossyScale());
        const glm::vec3 worldCenter = t.TransformPoint(collider->localCenter());
        const btTransform local =
            ToBt(toOwner * (worldCenter - ownerPosition), toOwner * t.rotation());
        compound->addChildShape(local, shape.get());
        shapes.push_back(std::move(shape));
    }
    if (colliders_.empty() && rigidbody_ != nullptr) {
        // A body without colliders still moves; it carries a stand-in shape that touches
        // nothing (ApplySettings gives it an empty collision filter).
        auto standIn = std::make_unique<btSphereShape>(kStandInRadius);
        compound->addChildShape(btTransform::getIdentity(), standIn.get());
        shapes.push_back(std::move(standIn));
    }
    body_->setCollisionShape(compound.get());
    compound_ = std::move(compound);
    shapes_ = std::move(shapes);
    ApplySettings();
    // Entered where its object is now, not where it was when the body was made: a tower
    // built in one go would otherwise enter thousands of bodies at one point, and the
    // broadphase would pair each with all the others before the first sync moved them apart
    // one at a time.
    if (ownerPosition != writtenPosition_ || ownerTransform.rotation() != writtenRotation_) {
        Teleport(ownerPosition, ownerTransform.rotation());
    }
    if (compound_->getNumChildShapes() == 0) {
        return;
    }
    if (entry == Entry::Parked) {
        inWorld_ = true;
        parked_ = true;
        Watch();
        return;
    }
    Enter();
}

void PhysicsBody::ApplySettings() {
    const bool dynamic = isDynamic();
    const bool kinematic = isKinematic();
    const int oldFlags = body_->getCollisionFlags();
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    const float mass = dynamic ? rigidbody_->mass() : 0.0f;
    if (dynamic && compound_->getNumChildShapes() > 0) {
        compound_->calculateLocalInertia(mass, inertia);
    }
    // A zero mass makes Bullet mark the body static; kinematic bodies keep that mark beside
    // their own, as Bullet expects.
    body_->setMassProps(mass, inertia);
    body_->updateInertiaTensor();
    int flags = body_->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                               btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    if (trigger_) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    const bool detect =
        !colliders_.empty() && (rigidbody_ == nullptr || rigidbody_->detectCollisions());
    const int group = !detect ? 0 : (dynamic ? kDynamicGroup : kStaticGroup);
    const int mask = !detect ? 0 : (dynamic ? kEverything : kAllButStatic);
    // A parked body is not in Bullet's world: it comes back with the new filter.
    const bool reenter =
        inWorld_ && !parked_ && (flags != oldFlags || group != group_ || mask != mask_);
    if (reenter) {
        Leave();
    }
    body_->setCollisionFlags(flags);
    group_ = group;
    mask_ = mask;

    const bool gravity = rigidbody_ == nullptr || rigidbody_->useGravity();
    if (gravity) {
        body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(world_.getGravity());
    } else {
        body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(btVector3(0.0f, 0.0f, 0.0f));
    }
    const RigidbodyConstraints c =
        rigidbody_ != nullptr ? rigidbody_->constraints() : RigidbodyConstraints::None;
    const btVector3 linear =
        AxisFactors(c, RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::FreezePositionY,
                    RigidbodyConstraints::FreezePositionZ);
    const btVector3 angular =
        AxisFactors(c, RigidbodyConstraints::FreezeRotationX, RigidbodyConstraints::FreezeRotationY,
                    RigidbodyConstraints::FreezeRotationZ);
    body_->setLinearFactor(linear);
    body_->setAngularFactor(angular);
    body_->setLinearVelocity(body_->getLinearVelocity() * linear);
    body_->setAngularVelocity(body_->getAngularVelocity() * angular);
    if (!dynamic) {
        body_->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        body_->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    }
    body_->forceActivationState(DISABLE_DEACTIVATION);
    asleep_ = false;
    Watch();
    if (reenter) {
        Enter();
    }
}

void PhysicsBody::SyncFromTransform() {
    const Transform& transform = owner_.transform();
    const std::uint64_t version = transform.hierarchyVersion();
    transformChanged_ = false;
    // Asleep means not dynamic (a change of kind wakes the body), so a resting body that was
    // neither moved nor given a move stays as it is.
    if (version == seenVersion_ && asleep_ && !pendingPosition_ && !pendingRotation_) {
        return;
    }
    if (version != seenVersion_) {
        seenVersion_ = version;
        const glm::vec3 position = transform.position();
        const glm::quat rotation = transform.rotation();
        if (position != writtenPosition_ || rotation != writtenRotation_) {
            Wake();
            Teleport(position, rotation);
        }
    }
    if (isDynamic()) {
        contactVelocity_ = ToGlm(body_->getLinearVelocity());
        return;
    }
    if (isKinematic() && (pendingPosition_ || pendingRotation_)) {
        Wake();
        btTransform target = body_->getWorldTransform();
        if (pendingPosition_) {
            target.setOrigin(ToBt(*pendingPosition_));
        }
        if (pendingRotation_) {
            target.setRotation(ToBt(*pendingRotation_));
        }
        motionState_->setWorldTransform(target);
        return;
    }
    Rest();
}

void PhysicsBody::Wake() {
    if (asleep_) {
        body_->forceActivationState(DISABLE_DEACTIVATION);
        asleep_ = false;
    }
}

// A body that is not dynamic and was not moved this step sleeps: Bullet then neither
// derives its velocity nor recomputes its bounds each step, which a tower of hundreds of
// resting bars would otherwise pay for. It still touches every awake dynamic body.
void PhysicsBody::Rest() {
    if (!asleep_) {
        body_->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        body_->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        body_->forceActivationState(ISLAND_SLEEPING);
        asleep_ = true;
    }
}

void PhysicsBody::SyncToTransform() {
    Transform& transform = owner_.transform();
    if (isDynamic()) {
        const btTransform& t = body_->getWorldTransform();
        transform.SetPosition(ToGlm(t.getOrigin()));
        transform.SetRotation(ToGlm(t.getRotation()));
    } else if (pendingPosition_ || pendingRotation_) {
        const btTransform& t = body_->getWorldTransform();
        transform.SetPosition(ToGlm(t.getOrigin()));
        transform.SetRotation(ToGlm(t.getRotation()));
        pendingPosition_.reset();
        pendingRotation_.reset();
    } else {
        return;
    }
    writtenPosition_ = transform.position();
    writtenRotation_ = transform.rotation();
    // The body's own write is not a move by the game.
    seenVersion_ = transform.hierarchyVersion();
    transformChanged_ = false;
}

void PhysicsBody::RecordContactVelocity() {
    if (isKinematic()) {
        contactVelocity_ = ToGlm(body_->getLinearVelocity());
    } else if (!isDynamic()) {
        contactVelocity_ = glm::vec3(0.0f);
    }
}

void PhysicsBody::Teleport(glm::vec3 position, const glm::quat& rotation) {
    const btTransform t = ToBt(position, rotation);
    body_->setWorldTransform(t);
    body_->setInterpolationWorldTransform(t);
    motionState_->setWorldTransform(t);
    writtenPosition_ = position;
    writtenRotation_ = rotation;
    if (inWorld_ && !parked_) {
        world_.updateSingleAabb(body_.get());
    }
}

void PhysicsBody::Enter() {
    if (!inWorld_) {
        world_.addRigidBody(body_.get(), group_, mask_);
        inWorld_ = true;
        Watch();
    }
}

void PhysicsBody::Leave() {
    if (inWorld_) {
        if (!parked_) {
            world_.removeRigidBody(body_.get());
        }
        parked_ = false;
        inWorld_ = false;
    }
}

void PhysicsBody::Park() noexcept {
    if (inWorld_ && !parked_) {
        world_.removeRigidBody(body_.get());
        parked_ = true;
    }
}

void PhysicsBody::Unpark() noexcept {
    if (parked_) {
        world_.addRigidBody(body_.get(), group_, mask_);
        parked_ = false;
    }
}

void PhysicsBody::WorldBounds(glm::vec3& min, glm::vec3& max) const noexcept {
    btVector3 low;
    btVector3 high;
    body_->getAabb(low, high);
    min = ToGlm(low);
    max = ToGlm(high);
}

}  // namespace engine
