/*
 * Checks how colliders measure themselves and how they join bodies: world-space bounds, compounds
 * under one Rigidbody, static colliders that a body takes over, and shape edits on a live body.
 * The body tests build a scene with the fixture's helpers, step it, then compare resting heights,
 * contact counts and body counts. The last test needs no engine and treats Bounds as plain
 * arithmetic.
 */
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/SphereCollider.h"
#include "tests/platform/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

class ColliderTest : public PhysicsFixture {};

void ExpectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(actual[axis], expected[axis], 1e-4f) << what << " axis " << axis;
    }
}

TEST_F(ColliderTest, BoundsFollowShapeTransformAndScale) {
    engine::GameObject& boxObject = engine::CreateGameObject("Box");
    boxObject.transform().SetPosition({1.0f, 2.0f, 3.0f});
    boxObject.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    auto& box = boxObject.AddComponent<engine::BoxCollider>();
    // Half of the size is {1, 0.5, 2}; the 90 degree yaw swaps x and z, so the expected world
    // extents are {2, 0.5, 1}. The centre offset turns into +1 on x: 1 + 1 = 2.
    box.SetSize({2.0f, 1.0f, 4.0f});
    box.SetCenter({0.0f, 0.0f, 1.0f});  // local +z is world +x at yaw 90

    engine::GameObject& ballObject = engine::CreateGameObject("Ball");
    // A sphere cannot stretch, so the largest scale counts on every axis: the default radius of
    // 0.5 times 2 gives extents of 1.
    ballObject.transform().SetLocalScale({1.0f, 2.0f, 0.5f});
    auto& ball = ballObject.AddComponent<engine::SphereCollider>();

    engine::GameObject& pillObject = engine::CreateGameObject("Pill");
    auto& pill = pillObject.AddComponent<engine::CapsuleCollider>();
    pill.SetDirection(0);
    // The height includes both round ends, so along x the extent is 4 / 2 = 2, not 2 plus the
    // radius.
    pill.SetHeight(4.0f);
    pill.SetRadius(0.5f);

    engine::GameObject& shortObject = engine::CreateGameObject("Short");
    auto& shortPill = shortObject.AddComponent<engine::CapsuleCollider>();
    // Less than the diameter of 1, so the capsule shrinks no further than a sphere: every extent
    // stays 0.5.
    shortPill.SetHeight(0.2f);

    struct Case {
        const engine::Collider* collider;
        glm::vec3 center;
        glm::vec3 extents;
    };
    const Case cases[] = {
        {&box, {2.0f, 2.0f, 3.0f}, {2.0f, 0.5f, 1.0f}},
        {&ball, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
        {&pill, {0.0f, 0.0f, 0.0f}, {2.0f, 0.5f, 0.5f}},
        {&shortPill, {0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        const engine::Bounds b = c.collider->bounds();
        ExpectNear(b.center, c.center, c.collider->gameObject().name().c_str());
        ExpectNear(b.extents, c.extents, c.collider->gameObject().name().c_str());
    }
}

TEST_F(ColliderTest, CollidersUnderOneBodyFormACompound) {
    MakeGround();
    engine::GameObject& root = engine::CreateGameObject("Character");
    root.transform().SetPosition({0.0f, 3.0f, 0.0f});
    auto& body = root.AddComponent<engine::Rigidbody>();
    ContactRecorder& rootHeard = root.AddComponent<ContactRecorder>();
    engine::BoxCollider* feet[2] = {};
    ContactRecorder* feetHeard[2] = {};
    for (int side = 0; side < 2; ++side) {
        engine::GameObject& foot = engine::CreateGameObject(side == 0 ? "Left" : "Right", &root);
        // Each foot is half a metre high, so its underside is 0.25 + 0.25 = 0.5 below the root.
        // That is why the root comes to rest at y = 0.5.
        foot.transform().SetLocalPosition({side == 0 ? -1.0f : 1.0f, -0.25f, 0.0f});
        feet[side] = &foot.AddComponent<engine::BoxCollider>();
        feet[side]->SetSize({0.5f, 0.5f, 0.5f});
        feetHeard[side] = &foot.AddComponent<ContactRecorder>();
    }
    EXPECT_EQ(world.bodyCount(), 2u) << "ground and one compound body";
    EXPECT_EQ(feet[0]->attachedRigidbody(), &body);

    Frames(120);

    EXPECT_NEAR(root.transform().position().y, 0.5f, 0.01f) << "both feet stand on the ground";
    EXPECT_NEAR(std::abs(root.transform().rotation().w), 1.0f, 1e-4f) << "it did not tip";
    for (int side = 0; side < 2; ++side) {
        EXPECT_EQ(feetHeard[side]->collisions.size(), 1u) << "foot " << side;
    }
    // The body's object hears the landing of each of its colliders.
    EXPECT_EQ(rootHeard.collisions.size(), 2u);
}

TEST_F(ColliderTest, ABodyAddedLaterTakesOverStaticColliders) {
    MakeGround();
    engine::GameObject& thing = engine::CreateGameObject("Thing");
    thing.transform().SetPosition({0.0f, 3.0f, 0.0f});
    auto& box = thing.AddComponent<engine::BoxCollider>();
    Frames(5);
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
    EXPECT_EQ(thing.transform().position().y, 3.0f) << "static";
    auto& body = thing.AddComponent<engine::Rigidbody>();
    // Checked with no frame in between: adding the body must claim the collider at once. The count
    // stays 2 because the collider's static body gives way to the new one.
    EXPECT_EQ(box.attachedRigidbody(), &body);
    EXPECT_EQ(world.bodyCount(), 2u);
    Frames(60);
    EXPECT_NEAR(thing.transform().position().y, 0.5f, 0.01f);
    engine::Destroy(body);
    Frame();
    EXPECT_EQ(box.attachedRigidbody(), nullptr) << "static again";
    EXPECT_EQ(world.bodyCount(), 2u);
}

TEST_F(ColliderTest, ShapeChangesReachTheBody) {
    MakeGround();
    engine::Rigidbody& cube = MakeCube("Cube", {0.0f, 3.0f, 0.0f});
    Frames(60);
    // Growing the cube while it rests at y = 0.5 puts its underside at -0.5, inside the ground, so
    // the contact has to push it up to y = 1.
    BoxOf(cube).SetSize({2.0f, 2.0f, 2.0f});
    Frames(60);
    EXPECT_NEAR(cube.transform().position().y, 1.0f, 0.01f);
    BoxOf(cube).SetIsTrigger(true);
    EXPECT_EQ(world.bodyCount(), 3u) << "a trigger is a body of its own";
}

TEST(BoundsTest, GrowsAndTests) {
    engine::Bounds b{{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}};
    b.Encapsulate(glm::vec3(3.0f, 0.0f, 0.0f));
    ExpectNear(b.min(), {-1.0f, -1.0f, -1.0f}, "min");
    ExpectNear(b.max(), {3.0f, 1.0f, 1.0f}, "max");
    ExpectNear(b.center, {1.0f, 0.0f, 0.0f}, "center");
    b.Encapsulate(engine::Bounds{{0.0f, 5.0f, 0.0f}, {0.5f, 0.5f, 0.5f}});
    ExpectNear(b.max(), {3.0f, 5.5f, 1.0f}, "max after box");
    b.Encapsulate(glm::vec3(0.0f));
    ExpectNear(b.size(), {4.0f, 6.5f, 2.0f}, "a point inside changes nothing");

    struct Case {
        glm::vec3 point;
        bool inside;
    };
    // Contains includes the faces: the max corner itself is inside, while x = 3.01 and y = -1.1
    // fall just past max x = 3 and min y = -1.
    for (const Case& c : {Case{{3.0f, 5.5f, 1.0f}, true}, Case{{3.01f, 0.0f, 0.0f}, false},
                          Case{{0.0f, 0.0f, 0.0f}, true}, Case{{0.0f, -1.1f, 0.0f}, false}}) {
        EXPECT_EQ(b.Contains(c.point), c.inside);
    }
    const engine::Bounds touching =
        engine::Bounds::FromMinMax({3.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 1.0f});
    const engine::Bounds apart = engine::Bounds::FromMinMax({3.1f, 0.0f, 0.0f}, {4.0f, 1.0f, 1.0f});
    // Sharing the plane x = 3 counts as intersecting; a gap of 0.1 does not.
    EXPECT_TRUE(b.Intersects(touching));
    EXPECT_FALSE(b.Intersects(apart));
}

}  // namespace
}  // namespace physicstest
