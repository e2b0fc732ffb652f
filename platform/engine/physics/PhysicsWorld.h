#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/PhysicsStepper.h"
#include "platform/engine/physics/BodyParking.h"
#include "platform/engine/physics/ContactPoint.h"
#include "platform/engine/physics/RaycastHit.h"

class btBroadphaseInterface;
class btDbvtBroadphase;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btConstraintSolver;
class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class Engine;
class GameObject;
class PhysicsBody;
class Rigidbody;

// The Bullet world behind the engine's physics step. Install one on an engine; the
// engine then calls Step (exactly one stepSimulation(fixedDeltaTime, 0)) and
// DispatchContacts after every FixedUpdate pass.
//
// Step: builds or rebuilds the bodies whose colliders changed, teleports the bodies whose
// transforms game code moved, hands kinematic moves to the motion states, steps, writes the
// dynamic bodies back into their transforms, then walks the contact manifolds. A pair of
// colliders counts as touching when one of its points is within kTouchDistance. A touch is
// new only when the pair was not touching for at least kMinAbsentSteps whole steps before:
// a landing can separate for a single step and touch again (Bullet's contact chatter), and
// that must read as one landing.
//
// A step visits only the watched bodies (see PhysicsBody), in the order they were made, so
// a body at rest that nothing moved costs nothing; and bodies that no dynamic body can
// reach are parked out of Bullet's world (BodyParking).
//
// DispatchContacts: for every new touch, OnCollisionEnter (solid pairs) or OnTriggerEnter
// (either side a trigger) on the active components of both colliders' objects, and also of
// each side's Rigidbody object when that is another object. Order: by the creation order of
// the colliders, so one seed gives one run.
//
// No allocation per step once the bodies exist: the contact lists are reused buffers.
class PhysicsWorld final : public PhysicsStepper {
  public:
    static constexpr float kTouchDistance = 0.001f;  // metres; Bullet keeps points out to 0.02
    static constexpr std::uint64_t kMinAbsentSteps = 2;
    // Earth's, until the game sets its own.
    static constexpr glm::vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Creates a world, installs it on `engine` (replacing any stepper) and enters the active
    // rigidbodies and colliders already in its scene. The engine owns it.
    static PhysicsWorld& Install(Engine& engine);
    // The current engine's world, or nullptr when none is installed.
    static PhysicsWorld* Current();

    void Step(float seconds) override;
    void DispatchContacts() override;

    glm::vec3 gravity() const noexcept { return gravity_; }
    void SetGravity(glm::vec3 metresPerSecondSquared);

    // The nearest non-trigger collider along the ray within `maxDistance` metres.
    std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance);

    std::uint64_t stepCount() const noexcept { return stepCount_; }
    std::size_t bodyCount() const noexcept { return bodies_.size(); }
    // Quiet bodies out of Bullet's world because no dynamic body is near (BodyParking).
    std::size_t parkedCount() const noexcept { return parking_.parkedCount(); }

    // Registration, called by the components (OnEnable / OnDisable / changes).
    void AddRigidbody(Rigidbody& rigidbody);
    void RemoveRigidbody(Rigidbody& rigidbody);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void MarkDirty(PhysicsBody& body);

    btDiscreteDynamicsWorld& bulletWorld() noexcept { return *world_; }

  private:
    struct TouchingPoint {
        std::uint64_t idA;
        std::uint64_t idB;
        Collider* a;
        Collider* b;
        ContactPoint point;  // as seen from a
    };
    struct PairState {
        std::uint64_t idA;
        std::uint64_t idB;
        std::uint64_t lastTouchStep;
    };
    struct ContactEvent {
        Collider* a;  // nulled when the collider leaves the world during dispatch
        Collider* b;
        std::size_t firstPoint;  // into eventPoints_, as seen from a
        std::size_t pointCount;
        glm::vec3 velocityA;
        glm::vec3 velocityB;
    };

    // `seconds`: the step to come, for the reach of the dynamic bodies (0 outside a step).
    void SyncBeforeStep(float seconds);
    void RebuildDirty(float seconds);
    void SyncAfterStep();
    void CollectTouches();
    void FindNewTouches();
    bool IsNewTouch(std::uint64_t idA, std::uint64_t idB);
    void Deliver(const ContactEvent& event, bool fromA);
    Rigidbody* FindBodyOwner(Collider& collider) const;
    PhysicsBody& StaticBodyFor(Collider& collider);
    PhysicsBody& MakeBody(GameObject& owner, Rigidbody* rigidbody, bool trigger);
    void DestroyBody(PhysicsBody& body);
    void ForgetCollider(const Collider& collider);

    std::unique_ptr<btCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    btDbvtBroadphase* tree_ = nullptr;  // broadphase_, as the tree it is
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<std::unique_ptr<PhysicsBody>> bodies_;
    // The bodies that may have work in the next step (see PhysicsBody), at most once each;
    // its capacity is kept above the number of bodies, so it never grows in a step.
    std::vector<PhysicsBody*> watched_;
    // The bodies marked dirty since the last sync, at most once each (same capacity rule).
    std::vector<PhysicsBody*> dirty_;
    // The bodies of the latest rebuild that started parked, in the order they were made.
    std::vector<PhysicsBody*> bornParked_;
    std::uint64_t nextBodySequence_ = 0;
    BodyParking parking_;
    std::vector<TouchingPoint> touching_;
    std::vector<PairState> pairs_;
    std::vector<ContactEvent> events_;
    std::vector<ContactPoint> eventPoints_;
    std::vector<ContactPoint> flippedPoints_;
    glm::vec3 gravity_ = kDefaultGravity;
    std::uint64_t stepCount_ = 0;
    std::uint64_t nextColliderId_ = 1;
    bool anyDirty_ = false;
};

}  // namespace engine
