/*
 * Gives physics tests an engine with a PhysicsWorld already installed, helpers that build a
 * ground, cubes and recorders, and a component that keeps what it hears. Tests build objects,
 * attach a ContactRecorder, run frames and then read the recorder's lists. Contacts made before a
 * recorder is attached are not in its lists.
 */
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/time/Time.h"
#include "tests/support/EngineFixture.h"

namespace physicstest {

// What one component heard, copied out of the messages (a Collision is valid only during
// its call).
struct HeardCollision {
    // The pointers are kept as addresses to compare and do not keep their objects alive, whereas
    // the names are copies and stay readable after a destroy.
    const engine::Collider* collider = nullptr;
    std::string objectName;
    std::string rootName;
    const engine::Rigidbody* rigidbody = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec3 relativeVelocity{0.0f};
    std::size_t contactCount = 0;
    std::uint64_t step = 0;
};

class ContactRecorder : public engine::Component {
  public:
    void OnCollisionEnter(const engine::Collision& c) override {
        HeardCollision heard;
        heard.collider = c.collider.get();
        heard.objectName = c.gameObject->name();
        heard.rootName = c.root->gameObject().name();
        heard.rigidbody = c.rigidbody.get();
        heard.point = c.point;
        heard.normal = c.normal;
        heard.relativeVelocity = c.relativeVelocity;
        heard.contactCount = c.contactCount();
        heard.step = engine::PhysicsWorld::Current()->stepCount();
        collisions.push_back(heard);
    }
    void OnTriggerEnter(engine::Collider& other) override { triggers.push_back(&other); }

    // Compares addresses and never follows them, so the collider may already be destroyed. Each
    // enter message kept adds one.
    std::size_t CountFrom(const engine::Collider* collider) const {
        std::size_t n = 0;
        for (const HeardCollision& c : collisions) {
            n += c.collider == collider ? 1u : 0u;
        }
        return n;
    }

    std::vector<HeardCollision> collisions;
    std::vector<engine::Collider*> triggers;
};

// An engine with a physics world at the game's gravity.
class PhysicsFixture : public testsupport::EngineFixture {
  protected:
    static constexpr glm::vec3 kGameGravity{0.0f, -35.0f, 0.0f};

    // The base class is built first, so engine() is ready when Install runs. Gravity is set before
    // the test creates its objects.
    PhysicsFixture() : world(engine::PhysicsWorld::Install(engine())) {
        world.SetGravity(kGameGravity);
    }

    // A static box whose top face is at y = 0, 20 m wide.
    engine::BoxCollider& MakeGround(const std::string& name = "Environment") {
        engine::GameObject& go = engine::CreateGameObject(name);
        go.transform().SetPosition({0.0f, -0.5f, 0.0f});
        auto& box = go.AddComponent<engine::BoxCollider>();
        box.SetSize({20.0f, 1.0f, 20.0f});
        return box;
    }

    // A unit cube with a body, centred at `position`.
    engine::Rigidbody& MakeCube(const std::string& name, glm::vec3 position,
                                bool kinematic = false) {
        engine::GameObject& go = engine::CreateGameObject(name);
        go.transform().SetPosition(position);
        // The collider comes before the body, so it is taken over by the Rigidbody, the path that
        // ABodyAddedLaterTakesOverStaticColliders tests. Its size is left at the default, which
        // makes the unit cube.
        go.AddComponent<engine::BoxCollider>();
        auto& rb = go.AddComponent<engine::Rigidbody>();
        rb.SetIsKinematic(kinematic);
        return rb;
    }

    static ContactRecorder& Record(engine::Component& on) {
        return on.gameObject().AddComponent<ContactRecorder>();
    }
    static engine::BoxCollider& BoxOf(engine::Component& on) {
        // Dereferences without a check, so the object must carry a BoxCollider, as everything from
        // MakeCube does.
        return *on.GetComponent<engine::BoxCollider>();
    }

    engine::PhysicsWorld& world;
};

}  // namespace physicstest
