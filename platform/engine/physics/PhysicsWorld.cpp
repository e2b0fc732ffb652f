#include "platform/engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include <btBulletDynamicsCommon.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/GuardedCall.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/BulletMath.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/engine/physics/Rigidbody.h"

namespace engine {

using bulletmath::ToBt;
using bulletmath::ToGlm;

namespace {

// Enough for a busy step of this game (a character on a bar, a pickup, the ground) without
// growing; the buffers still grow if a scene needs more, once.
constexpr std::size_t kContactReserve = 256;
// Bodies entered in one step before the broadphase's tree is first rebalanced. Bullet
// inserts each body by walking down towards its nearest neighbour, so a tower entered bar
// by bar grows one long branch that every insert walks; rebuilding the tree top-down each
// time the count doubles keeps the walks short at a total cost of a few rebuilds.
constexpr std::size_t kEntriesBeforeRebalance = 128;

bool BySequence(const PhysicsBody* a, const PhysicsBody* b) {
    return a->sequence() < b->sequence();
}

template <typename Call>
void ForEachReceiver(GameObject& object, Call&& call) {
    // Re-read each time: a handler may add components to the object.
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        Component* component = object.components()[i].get();
        if (component->isActiveAndEnabled() && !component->destroyRequested()) {
            call(*component);
        }
    }
}

// The closest solid hit, with the compound child it hit.
class NearestSolidRay final : public btCollisionWorld::ClosestRayResultCallback {
  public:
    NearestSolidRay(const btVector3& from, const btVector3& to)
        : ClosestRayResultCallback(from, to) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!object->hasContactResponse() || proxy->m_collisionFilterGroup == 0) {
            return false;
        }
        return ClosestRayResultCallback::needsCollision(proxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        const btScalar fraction =
            ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
        childIndex =
            result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        return fraction;
    }

    int childIndex = -1;
};

// Bullet re-sorts part of its tree of resting bodies every step, in proportion to its size,
// for as long as anything came to rest lately; a tower of thousands of bars would pay for
// that on most steps. Bullet still makes one pass a step, enough for bars that come to rest
// one at a time.
std::unique_ptr<btDbvtBroadphase> MakeBroadphase() {
    auto broadphase = std::make_unique<btDbvtBroadphase>();
    broadphase->m_fupdates = 0;
    return broadphase;
}

}  // namespace

PhysicsWorld::PhysicsWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(MakeBroadphase()),
      tree_(static_cast<btDbvtBroadphase*>(broadphase_.get())),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), configuration_.get())) {
    world_->setGravity(ToBt(gravity_));
    // Sleeping bodies (resting bars, the ground) keep their bounds; every move of one goes
    // through a teleport, which updates them.
    world_->setForceUpdateAllAabbs(false);
    touching_.reserve(kContactReserve);
    pairs_.reserve(kContactReserve);
    events_.reserve(kContactReserve);
    eventPoints_.reserve(kContactReserve);
    flippedPoints_.reserve(kContactReserve);
}

PhysicsWorld::~PhysicsWorld() {
    for (const std::unique_ptr<PhysicsBody>& body : bodies_) {
        for (Collider* collider : body->colliders()) {
            collider->world_ = nullptr;
            collider->body_ = nullptr;
        }
        if (Rigidbody* rigidbody = body->rigidbody()) {
            rigidbody->world_ = nullptr;
            rigidbody->body_ = nullptr;
        }
    }
    bodies_.clear();
}

PhysicsWorld& PhysicsWorld::Install(Engine& engine) {
    auto owned = std::make_unique<PhysicsWorld>();
    PhysicsWorld& world = *owned;
    engine.SetPhysicsStepper(std::move(owned));
    for (Rigidbody* rigidbody : engine.FindObjectsOfType<Rigidbody>()) {
        if (rigidbody->isActiveAndEnabled()) {
            world.AddRigidbody(*rigidbody);
        }
    }
    for (Collider* collider : engine.FindObjectsOfType<Collider>()) {
        if (collider->isActiveAndEnabled()) {
            world.AddCollider(*collider);
        }
    }
    return world;
}

PhysicsWorld* PhysicsWorld::Current() {
    Engine* engine = Engine::Current();
    return engine != nullptr ? dynamic_cast<PhysicsWorld*>(engine->physicsStepper()) : nullptr;
}

void PhysicsWorld::SetGravity(glm::vec3 metresPerSecondSquared) {
    gravity_ = metresPerSecondSquared;
    world_->setGravity(ToBt(gravity_));
}

// --- Registration ------------------------------------------------------------------------

void PhysicsWorld::AddRigidbody(Rigidbody& rigidbody) {
    if (rigidbody.world_ != nullptr) {
        return;
    }
    PhysicsBody& body = MakeBody(rigidbody.gameObject(), &rigidbody, false);
    rigidbody.world_ = this;
    rigidbody.body_ = &body;
    body.ApplySettings();
    // Solid colliders already in the world whose nearest body is now this one move in.
    for (Collider* collider : rigidbody.gameObject().GetComponentsInChildren<Collider>()) {
        PhysicsBody* old = collider->body_;
        if (collider->world_ != this || old == &body || collider->isTrigger() ||
            FindBodyOwner(*collider) != &rigidbody) {
            continue;
        }
        old->RemoveCollider(*collider);
        if (old->rigidbody() == nullptr) {
            DestroyBody(*old);
        } else {
            MarkDirty(*old);
        }
        collider->body_ = &body;
        body.AddCollider(*collider);
    }
    MarkDirty(body);
}

void PhysicsWorld::RemoveRigidbody(Rigidbody& rigidbody) {
    PhysicsBody* body = rigidbody.body_;
    if (rigidbody.world_ != this || body == nullptr) {
        return;
    }
    rigidbody.world_ = nullptr;
    rigidbody.body_ = nullptr;
    const std::vector<Collider*> orphans(body->colliders().begin(), body->colliders().end());
    for (Collider* collider : orphans) {
        collider->world_ = nullptr;
        collider->body_ = nullptr;
    }
    DestroyBody(*body);
    // The colliders stay in the world, as static parts or parts of an outer body.
    for (Collider* collider : orphans) {
        if (collider->isActiveAndEnabled()) {
            AddCollider(*collider);
        } else {
            ForgetCollider(*collider);
        }
    }
}

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.world_ != nullptr) {
        return;
    }
    if (collider.contactId_ == 0) {
        collider.contactId_ = nextColliderId_++;
    }
    collider.world_ = this;
    Rigidbody* owner = collider.isTrigger() ? nullptr : FindBodyOwner(collider);
    PhysicsBody& body = owner != nullptr ? *owner->body_ : StaticBodyFor(collider);
    collider.body_ = &body;
    body.AddCollider(collider);
    MarkDirty(body);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    PhysicsBody* body = collider.body_;
    if (collider.world_ != this || body == nullptr) {
        return;
    }
    collider.world_ = nullptr;
    collider.body_ = nullptr;
    body->RemoveCollider(collider);
    ForgetCollider(collider);
    if (body->rigidbody() == nullptr) {
        DestroyBody(*body);
    } else {
        MarkDirty(*body);
    }
}

void PhysicsWorld::MarkDirty(PhysicsBody& body) {
    body.MarkDirty();
    if (!body.dirtyListed()) {
        body.SetDirtyListed(true);
        dirty_.push_back(&body);
    }
    anyDirty_ = true;
}

Rigidbody* PhysicsWorld::FindBodyOwner(Collider& collider) const {
    for (Transform* t = &collider.transform(); t != nullptr; t = t->parent()) {
        Rigidbody* rigidbody = t->gameObject().GetComponent<Rigidbody>();
        if (rigidbody != nullptr && rigidbody->world_ == this && rigidbody->body_ != nullptr) {
            return rigidbody;
        }
    }
    return nullptr;
}

PhysicsBody& PhysicsWorld::StaticBodyFor(Collider& collider) {
    return MakeBody(collider.gameObject(), nullptr, collider.isTrigger());
}

PhysicsBody& PhysicsWorld::MakeBody(GameObject& owner, Rigidbody* rigidbody, bool trigger) {
    if (watched_.capacity() <= bodies_.size()) {
        // Every list of bodies holds each at most once, so none of them grows in a step.
        const std::size_t room = 2 * (bodies_.size() + 1);
        watched_.reserve(room);
        dirty_.reserve(room);
        bornParked_.reserve(room);
        parking_.Reserve(room);
    }
    bodies_.push_back(std::make_unique<PhysicsBody>(*world_, owner, rigidbody, trigger,
                                                    nextBodySequence_++, watched_));
    bodies_.back()->SetSlot(bodies_.size() - 1);
    return *bodies_.back();
}

void PhysicsWorld::DestroyBody(PhysicsBody& body) {
    if (body.watched()) {
        std::erase(watched_, &body);
    }
    if (body.dirtyListed()) {
        std::erase(dirty_, &body);
    }
    std::erase(bornParked_, &body);
    parking_.Forget(body);
    // The list's order means nothing (bodies are ordered by their sequence), so the last
    // body takes the place of the one going: removing a tower of thousands is then linear.
    const std::size_t slot = body.slot();
    if (slot < bodies_.size() && bodies_[slot].get() == &body) {
        if (slot + 1 != bodies_.size()) {
            std::swap(bodies_[slot], bodies_.back());
            bodies_[slot]->SetSlot(slot);
        }
        bodies_.pop_back();
    }
}

void PhysicsWorld::ForgetCollider(const Collider& collider) {
    const std::uint64_t id = collider.contactId_;
    std::erase_if(pairs_, [id](const PairState& p) { return p.idA == id || p.idB == id; });
    for (ContactEvent& event : events_) {
        if (event.a == &collider || event.b == &collider) {
            event.a = nullptr;
            event.b = nullptr;
        }
    }
}

// --- The step ------------------------------------------------------------------------------

void PhysicsWorld::Step(float seconds) {
    ++stepCount_;
    SyncBeforeStep(seconds);
    parking_.Update(watched_, seconds);
    world_->stepSimulation(seconds, 0, seconds);
    SyncAfterStep();
    CollectTouches();
    FindNewTouches();
}

void PhysicsWorld::RebuildDirty(float seconds) {
    anyDirty_ = false;
    // Bodies are rebuilt in the order they were made, as if every body were visited.
    std::sort(dirty_.begin(), dirty_.end(), BySequence);
    const BodyParking::Reach reach = BodyParking::FindReach(watched_, seconds);
    std::size_t entered = 0;
    std::size_t nextRebalance = kEntriesBeforeRebalance;
    for (PhysicsBody* body : dirty_) {
        body->SetDirtyListed(false);
        if (!body->dirty()) {
            continue;
        }
        // A body coming into the world out of everything's reach never enters Bullet's: a
        // tall tower's every bar would otherwise go in and out of its tree once.
        const bool arriving = !body->inWorld();
        body->Rebuild(arriving && !body->isDynamic() ? PhysicsBody::Entry::Parked
                                                     : PhysicsBody::Entry::Enter);
        if (arriving && body->parked()) {
            if (parking_.MayStartParked(*body, reach)) {
                bornParked_.push_back(body);
                continue;
            }
            body->Unpark();
        }
        if (++entered == nextRebalance) {
            tree_->optimize();
            nextRebalance *= 2;
        }
    }
    dirty_.clear();
    if (entered >= kEntriesBeforeRebalance && entered != nextRebalance / 2) {
        tree_->optimize();
    }
}

void PhysicsWorld::SyncBeforeStep(float seconds) {
    // A parked body that is rebuilt or watched comes back first (Rebuild re-enters it).
    bool unparked = false;
    bornParked_.clear();
    if (anyDirty_) {
        for (const PhysicsBody* body : dirty_) {
            unparked = unparked || (body->dirty() && body->parked());
        }
        RebuildDirty(seconds);
    }
    // A parked body whose object goes at the end of this frame (the bars of a run being taken
    // down, moved off their container first) would come back into Bullet's world only to
    // leave it again: it stays parked, as it was filed, and off the watch list.
    std::erase_if(watched_, [this](PhysicsBody* body) {
        if (!body->parked() || !body->owner().destroyRequested() ||
            std::binary_search(bornParked_.begin(), bornParked_.end(), body, BySequence)) {
            return false;
        }
        body->Unwatch();
        return true;
    });
    // Bullet's results depend on the order bodies are moved in, so the watched ones go in the
    // order they were made, as if every body were visited.
    std::sort(watched_.begin(), watched_.end(), BySequence);
    for (PhysicsBody* body : watched_) {
        if (body->parked() &&
            !std::binary_search(bornParked_.begin(), bornParked_.end(), body, BySequence)) {
            body->Unpark();
            unparked = true;
        }
    }
    if (unparked) {
        parking_.DropReturned();
    }
    for (PhysicsBody* body : watched_) {
        if (body->inWorld()) {
            body->SyncFromTransform();
        }
    }
    // A body that started parked and has work in this step after all (a move given before
    // its first step) enters now; the others wait with the parked ones.
    for (PhysicsBody* body : bornParked_) {
        if (body->quiet()) {
            parking_.AdoptParked(*body);
        } else {
            body->Unpark();
        }
    }
    bornParked_.clear();
}

void PhysicsWorld::SyncAfterStep() {
    // A body asleep through the step is not dynamic and has no pending move, and Bullet keeps
    // a sleeping kinematic body's velocity at the zero Rest gave it. Writing a transform
    // watches the bodies below it, appended behind the ones visited here: they were quiet.
    const std::size_t count = watched_.size();
    for (std::size_t i = 0; i < count; ++i) {
        PhysicsBody& body = *watched_[i];
        if (body.inWorld() && !body.settled()) {
            body.RecordContactVelocity();
            body.SyncToTransform();
        }
    }
    std::erase_if(watched_, [this](PhysicsBody* body) {
        if (!body->quiet()) {
            return false;
        }
        body->Unwatch();
        if (body->inWorld() && !body->isDynamic()) {
            parking_.StandBy(*body);
        }
        return true;
    });
}

void PhysicsWorld::CollectTouches() {
    touching_.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
        const auto* body0 = static_cast<const PhysicsBody*>(manifold->getBody0()->getUserPointer());
        const auto* body1 = static_cast<const PhysicsBody*>(manifold->getBody1()->getUserPointer());
        if (body0 == nullptr || body1 == nullptr) {
            continue;
        }
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& pt = manifold->getContactPoint(j);
            if (pt.getDistance() > kTouchDistance) {
                continue;
            }
            Collider* a = body0->ColliderAt(pt.m_index0);
            Collider* b = body1->ColliderAt(pt.m_index1);
            if (a == nullptr || b == nullptr || a == b) {
                continue;
            }
            // Bullet's normal points from body 1 towards body 0: as seen from `a`.
            ContactPoint point{
                (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB())) * 0.5f,
                ToGlm(pt.m_normalWorldOnB), pt.getDistance()};
            if (a->contactId_ > b->contactId_) {
                std::swap(a, b);
                point.normal = -point.normal;
            }
            touching_.push_back(TouchingPoint{a->contactId_, b->contactId_, a, b, point});
        }
    }
    std::sort(touching_.begin(), touching_.end(),
              [](const TouchingPoint& x, const TouchingPoint& y) {
                  return std::tie(x.idA, x.idB) < std::tie(y.idA, y.idB);
              });
}

bool PhysicsWorld::IsNewTouch(std::uint64_t idA, std::uint64_t idB) {
    for (PairState& pair : pairs_) {
        if (pair.idA == idA && pair.idB == idB) {
            const bool isNew = stepCount_ - pair.lastTouchStep > kMinAbsentSteps;
            pair.lastTouchStep = stepCount_;
            return isNew;
        }
    }
    pairs_.push_back(PairState{idA, idB, stepCount_});
    return true;
}

void PhysicsWorld::FindNewTouches() {
    events_.clear();
    eventPoints_.clear();
    for (std::size_t i = 0; i < touching_.size();) {
        std::size_t end = i + 1;
        while (end < touching_.size() && touching_[end].idA == touching_[i].idA &&
               touching_[end].idB == touching_[i].idB) {
            ++end;
        }
        const TouchingPoint& first = touching_[i];
        if (IsNewTouch(first.idA, first.idB)) {
            events_.push_back(ContactEvent{first.a, first.b, eventPoints_.size(), end - i,
                                           first.a->body_->contactVelocity(),
                                           first.b->body_->contactVelocity()});
            for (std::size_t k = i; k < end; ++k) {
                eventPoints_.push_back(touching_[k].point);
            }
        }
        i = end;
    }
    // A pair apart for longer than the debounce would count as new anyway.
    std::erase_if(pairs_, [this](const PairState& p) {
        return stepCount_ - p.lastTouchStep > kMinAbsentSteps;
    });
}

// --- Messages ------------------------------------------------------------------------------

void PhysicsWorld::DispatchContacts() {
    // Handlers may take colliders out of the world (ForgetCollider nulls their events) but
    // cannot step, so the list keeps its size while it is read.
    for (std::size_t i = 0; i < events_.size(); ++i) {
        Deliver(events_[i], true);
        Deliver(events_[i], false);
    }
    events_.clear();
    eventPoints_.clear();
}

void PhysicsWorld::Deliver(const ContactEvent& event, bool fromA) {
    Collider* self = fromA ? event.a : event.b;
    Collider* other = fromA ? event.b : event.a;
    if (self == nullptr || other == nullptr) {
        return;
    }
    GameObject& selfObject = self->gameObject();
    Rigidbody* selfBody = self->attachedRigidbody();
    GameObject* bodyObject = selfBody != nullptr && &selfBody->gameObject() != &selfObject
                                 ? &selfBody->gameObject()
                                 : nullptr;
    if (self->isTrigger() || other->isTrigger()) {
        const Ref<Collider> otherRef = other;
        const auto send = [&](Component& c) {
            if (Collider* o = otherRef.get()) {
                GuardedCall("OnTriggerEnter", &c, [&] { c.OnTriggerEnter(*o); });
            }
        };
        ForEachReceiver(selfObject, send);
        if (bodyObject != nullptr) {
            ForEachReceiver(*bodyObject, send);
        }
        return;
    }
    const std::span<const ContactPoint> points(eventPoints_.data() + event.firstPoint,
                                               event.pointCount);
    std::span<const ContactPoint> seen = points;
    if (!fromA) {
        flippedPoints_.clear();
        for (const ContactPoint& p : points) {
            flippedPoints_.push_back(ContactPoint{p.point, -p.normal, p.separation});
        }
        seen = flippedPoints_;
    }
    Collision collision;
    collision.collider = other;
    collision.gameObject = &other->gameObject();
    collision.transform = &other->transform();
    collision.root = &other->transform().root();
    collision.rigidbody = other->attachedRigidbody();
    collision.contacts = seen;
    collision.point = seen.front().point;
    collision.normal = seen.front().normal;
    collision.relativeVelocity =
        fromA ? event.velocityA - event.velocityB : event.velocityB - event.velocityA;
    const auto send = [&](Component& c) {
        GuardedCall("OnCollisionEnter", &c, [&] { c.OnCollisionEnter(collision); });
    };
    ForEachReceiver(selfObject, send);
    if (bodyObject != nullptr) {
        ForEachReceiver(*bodyObject, send);
    }
}

// --- Queries -------------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction,
                                                float maxDistance) {
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) {
        return std::nullopt;
    }
    if (anyDirty_) {
        SyncBeforeStep(0.0f);
    }
    const glm::vec3 end = origin + direction / length * maxDistance;
    // The parked bodies the ray may meet come back for it, and park again in the next step.
    parking_.UnparkWithin(glm::min(origin, end), glm::max(origin, end));
    world_->updateAabbs();
    NearestSolidRay ray(ToBt(origin), ToBt(end));
    world_->rayTest(ToBt(origin), ToBt(end), ray);
    if (!ray.hasHit()) {
        return std::nullopt;
    }
    const auto* body = static_cast<const PhysicsBody*>(ray.m_collisionObject->getUserPointer());
    Collider* collider = body != nullptr ? body->ColliderAt(ray.childIndex) : nullptr;
    if (collider == nullptr) {
        return std::nullopt;
    }
    RaycastHit hit;
    hit.collider = collider;
    hit.rigidbody = body->rigidbody();
    hit.point = ToGlm(ray.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(ray.m_hitNormalWorld));
    hit.distance = ray.m_closestHitFraction * maxDistance;
    return hit;
}

}  // namespace engine
