#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "tests/platform/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

constexpr float kRestTolerance = 0.01f;  // metres; Bullet rests a box within its margin
// Half the slab's thickness plus half a unit cube, 0.5 + 0.5, gives the resting height below.
constexpr glm::vec3 kSlabSize{4.0f, 1.0f, 4.0f};
// Metres above the slab's centre where a unit cube rests on it.
constexpr float kRestAboveSlab = 1.0f;

// Quiet bodies far from every dynamic body leave Bullet's world and must come back before
// anything reaches them: what the game sees may not change.
class PhysicsParkingTest : public PhysicsFixture {
  protected:
    // Adds no rigidbody, so the slab is static and can go quiet.
    engine::BoxCollider& MakeSlab(const std::string& name, glm::vec3 position) {
        engine::GameObject& go = engine::CreateGameObject(name);
        go.transform().SetPosition(position);
        auto& box = go.AddComponent<engine::BoxCollider>();
        box.SetSize(kSlabSize);
        return box;
    }
};

TEST_F(PhysicsParkingTest, OnlyQuietBodiesOutOfReachPark) {
    MakeGround();
    MakeSlab("Near", {0.0f, 4.0f, 0.0f});
    MakeSlab("Far", {0.0f, 100.0f, 0.0f});
    MakeSlab("FarBelow", {0.0f, -60.0f, 0.0f});
    MakeCube("Cube", {0.0f, 0.5f, 0.0f});
    engine::Rigidbody& spinner = MakeCube("Spinner", {40.0f, 0.5f, 0.0f}, true);

    for (int i = 0; i < 10; ++i) {
        // A centimetre per step is enough to keep the spinner from counting as quiet.
        spinner.MovePosition({40.0f, 0.5f + 0.01f * static_cast<float>(i), 0.0f});
        Frame();
    }
    EXPECT_EQ(world.parkedCount(), 2u) << "the far slabs only; the spinner moves every step";
    // Ground, three slabs, cube and spinner make six. With two parked, Bullet holds the other
    // four.
    EXPECT_EQ(world.bodyCount(), 6u);
    EXPECT_EQ(static_cast<std::size_t>(world.bulletWorld().getNumCollisionObjects()), 4u);
}

TEST_F(PhysicsParkingTest, ACubeFallingOntoAParkedSlabLandsOnceAndRests) {
    // From 45 the cube falls 44 m and arrives at about 55 m/s, nearly a metre per step at 60 steps
    // a second. The slab is only 1 m thick, so it has to be back in the world ahead of the impact.
    const float heights[] = {12.0f, 30.0f, 45.0f};
    for (const float height : heights) {
        SCOPED_TRACE(height);
        engine::BoxCollider& slab = MakeSlab("Slab", {0.0f, 0.0f, 0.0f});
        engine::Rigidbody& cube = MakeCube("Cube", {0.0f, height, 0.0f});
        ContactRecorder& heard = Record(cube);
        // A body found quiet after one step parks in the next.
        Frames(2);
        EXPECT_EQ(world.parkedCount(), 1u) << "the slab is out of reach at first";

        Frames(240);
        // The resting cube keeps the slab within reach, so it must not park again.
        EXPECT_EQ(world.parkedCount(), 0u);
        EXPECT_NEAR(cube.transform().position().y, kRestAboveSlab, kRestTolerance);
        EXPECT_EQ(heard.CountFrom(&slab), 1u);
        engine::Destroy(slab.gameObject());
        engine::Destroy(cube.gameObject());
        Frame();
    }
}

TEST_F(PhysicsParkingTest, ARayReachesParkedBodies) {
    engine::BoxCollider& ground = MakeGround();
    MakeSlab("Aside", {100.0f, 0.0f, 0.0f});
    Frames(2);
    ASSERT_EQ(world.parkedCount(), 2u) << "with no dynamic body nothing needs them";

    // The ray starts 10 m above the ground's top face. The other slab spans x = 98 to 102, far off
    // its path.
    const auto hit = engine::Physics::Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.get(), &ground);
    EXPECT_NEAR(hit->distance, 10.0f, 1e-3f);
    EXPECT_EQ(world.parkedCount(), 1u) << "the slab the ray cannot meet stays parked";
    Frame();
    EXPECT_EQ(world.parkedCount(), 2u) << "and the ground parks again";
}

TEST_F(PhysicsParkingTest, AParkedSlabMovedUnderAFallingCubeCatchesIt) {
    engine::BoxCollider& slab = MakeSlab("Slab", {0.0f, -80.0f, 0.0f});
    engine::Rigidbody& cube = MakeCube("Cube", {0.0f, 50.0f, 0.0f});
    // Without gravity the cube hovers at 50, which keeps the slab 130 m below out of reach until
    // it has parked.
    cube.SetUseGravity(false);
    ContactRecorder& heard = Record(cube);
    Frames(3);
    ASSERT_EQ(world.parkedCount(), 1u);

    // No frame runs between the move and gravity coming back, so the slab must return from its new
    // transform. Its top is then at 45.5, a 4 m drop below the cube's lower face.
    slab.transform().SetPosition({0.0f, 45.0f, 0.0f});
    cube.SetUseGravity(true);
    Frames(120);
    EXPECT_NEAR(cube.transform().position().y, 45.0f + kRestAboveSlab, kRestTolerance);
    EXPECT_EQ(heard.CountFrom(&slab), 1u);
}

TEST_F(PhysicsParkingTest, ParkedBodiesGoOrComeBackSafely) {
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to plain function pointers.
        void (*change)(engine::BoxCollider& slab);
        bool destroys;
        std::size_t parkedAfter;
        std::size_t bodiesAfter;
    };
    const Case cases[] = {
        {"destroyed", [](engine::BoxCollider& slab) { engine::Destroy(slab.gameObject()); }, true,
         0, 1},
        {"disabled", [](engine::BoxCollider& slab) { slab.SetEnabled(false); }, false, 0, 1},
        {"disabled and enabled",
         [](engine::BoxCollider& slab) {
             slab.SetEnabled(false);
             slab.SetEnabled(true);
         },
         false, 1, 2},
        {"resized",
         [](engine::BoxCollider& slab) {
             slab.SetSize({2.0f, 1.0f, 2.0f});
         },
         false, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::BoxCollider& slab = MakeSlab("Slab", {0.0f, 100.0f, 0.0f});
        engine::Rigidbody& cube = MakeCube("Cube", {0.0f, 0.5f, 0.0f});
        // There is no ground here, so gravity would carry the cube away.
        cube.SetUseGravity(false);
        Frames(2);
        ASSERT_EQ(world.parkedCount(), 1u);
        ASSERT_EQ(world.bodyCount(), 2u);

        c.change(slab);
        Frames(3);
        EXPECT_EQ(world.parkedCount(), c.parkedAfter);
        EXPECT_EQ(world.bodyCount(), c.bodiesAfter);
        // The cube alone in every case: the slab is either gone or parked again.
        EXPECT_EQ(static_cast<std::size_t>(world.bulletWorld().getNumCollisionObjects()), 1u);
        // After the destroying case the slab reference must not be used again.
        if (!c.destroys) {
            engine::Destroy(slab.gameObject());
        }
        engine::Destroy(cube.gameObject());
        Frame();
    }
}

TEST_F(PhysicsParkingTest, BodiesBuiltOutOfReachNeverEnterBulletsWorld) {
    MakeGround();
    MakeSlab("Near", {0.0f, 3.0f, 0.0f});
    constexpr int kSlabs = 40;
    constexpr float kFirstHeight = 20.0f;
    constexpr float kSpacing = 2.0f;
    constexpr int kLandedOn = 10;
    engine::BoxCollider* landedOn = nullptr;
    for (int i = 0; i < kSlabs; ++i) {
        engine::BoxCollider& slab =
            MakeSlab("Tower", {0.0f, kFirstHeight + kSpacing * static_cast<float>(i), 0.0f});
        landedOn = i == kLandedOn ? &slab : landedOn;
    }
    engine::Rigidbody& cube = MakeCube("Cube", {0.0f, 0.5f, 0.0f});
    Frame();
    EXPECT_EQ(world.parkedCount(), static_cast<std::size_t>(kSlabs));
    EXPECT_EQ(static_cast<std::size_t>(world.bulletWorld().getNumCollisionObjects()), 3u)
        << "the ground, the near slab and the cube only, from the first step on";

    // Put among them, the cube finds the slab below it there and rests on it.
    const float slabBelow = kFirstHeight + kSpacing * static_cast<float>(kLandedOn);
    ContactRecorder& heard = Record(cube);
    cube.transform().SetPosition({0.0f, slabBelow + kRestAboveSlab + 0.4f, 0.0f});
    Frames(120);
    EXPECT_NEAR(cube.transform().position().y, slabBelow + kRestAboveSlab, kRestTolerance);
    EXPECT_EQ(heard.CountFrom(landedOn), 1u);
    EXPECT_LT(world.parkedCount(), static_cast<std::size_t>(kSlabs));
}

// A parked tower taken down bar by bar from its foot (the way a scene is torn down), past
// half of it, leaves the others parked and counted, and still there to land on.
TEST_F(PhysicsParkingTest, AParkedTowerTakenDownFromItsFootLeavesTheRestWhole) {
    constexpr int kSlabs = 40;
    constexpr float kFirstHeight = 20.0f;
    constexpr float kSpacing = 2.0f;
    constexpr int kGone = 11;  // the cube is dropped where this one was
    std::vector<engine::BoxCollider*> slabs;
    for (int i = 0; i < kSlabs; ++i) {
        slabs.push_back(
            &MakeSlab("Tower", {0.0f, kFirstHeight + kSpacing * static_cast<float>(i), 0.0f}));
    }
    engine::Rigidbody& cube = MakeCube("Cube", {0.0f, 0.5f, 0.0f});
    cube.SetUseGravity(false);
    Frame();
    ASSERT_EQ(world.parkedCount(), static_cast<std::size_t>(kSlabs));
    // Every other one from the foot up (half of them), then one near the top (past half).
    std::size_t left = kSlabs;
    for (int i = 1; i < kSlabs; i += 2) {
        engine::Destroy(slabs[static_cast<std::size_t>(i)]->gameObject());
        --left;
    }
    Frame();
    EXPECT_EQ(world.parkedCount(), left);
    EXPECT_EQ(world.bodyCount(), left + 1);
    engine::Destroy(slabs[kSlabs - 2]->gameObject());
    --left;
    Frame();
    EXPECT_EQ(world.parkedCount(), left);
    EXPECT_EQ(world.bodyCount(), left + 1);

    // Dropped where a slab was taken away, the cube falls onto the one below that is left.
    const float slabBelow = kFirstHeight + kSpacing * static_cast<float>(kGone - 1);
    cube.SetUseGravity(true);
    cube.transform().SetPosition(
        {0.0f, kFirstHeight + kSpacing * static_cast<float>(kGone) + 0.4f, 0.0f});
    Frames(120);
    EXPECT_NEAR(cube.transform().position().y, slabBelow + kRestAboveSlab, kRestTolerance);
    EXPECT_LT(world.parkedCount(), left) << "the slabs near the cube came back";
}

TEST_F(PhysicsParkingTest, AParkedBodyMovedAsItIsDestroyedNeverComesBack) {
    // A run's bars are taken off their container as they are destroyed, which moves them:
    // back in Bullet's world for their last step they would push whatever stands where they
    // were moved to (here every slab lands on the cube), and cost a tree insertion each.
    constexpr int kSlabs = 8;
    constexpr float kFirstHeight = 100.0f;
    engine::Rigidbody& cube = MakeCube("Cube", {0.0f, 0.0f, 0.0f});
    cube.SetUseGravity(false);
    std::vector<engine::BoxCollider*> slabs;
    for (int i = 0; i < kSlabs; ++i) {
        slabs.push_back(
            &MakeSlab("Bar", {0.0f, kFirstHeight + 2.0f * static_cast<float>(i), 0.0f}));
    }
    Frame();
    ASSERT_EQ(world.parkedCount(), static_cast<std::size_t>(kSlabs));
    for (engine::BoxCollider* slab : slabs) {
        slab->transform().SetPosition({0.0f, 0.0f, 0.0f});
        engine::Destroy(slab->gameObject());
    }
    Frame();
    EXPECT_EQ(world.parkedCount(), 0u);
    EXPECT_EQ(world.bodyCount(), 1u);
    EXPECT_NEAR(glm::length(cube.transform().position()), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(cube.velocity()), 0.0f, 1e-4f);
}

TEST_F(PhysicsParkingTest, ABodyBuiltOutOfReachWithAMoveMakesIt) {
    // A body given a move before its first step has work in that step: parked, its move
    // would be lost and its transform written back where it was.
    engine::Rigidbody& cube = MakeCube("Cube", {0.0f, 0.5f, 0.0f});
    cube.SetUseGravity(false);
    engine::Rigidbody& mover = MakeCube("Mover", {0.0f, 100.0f, 0.0f}, true);
    mover.MovePosition({0.0f, 101.0f, 0.0f});
    Frame();
    EXPECT_NEAR(mover.transform().position().y, 101.0f, 1e-4f);
    Frames(3);
    EXPECT_NEAR(mover.transform().position().y, 101.0f, 1e-4f);
    EXPECT_EQ(world.parkedCount(), 1u) << "once it has made its move it parks";
}

}  // namespace
}  // namespace physicstest
