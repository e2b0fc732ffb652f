/*
 * Exercises the physics world through the engine's components: landing, gravity, triggers,
 * teleports, raycasts and the removal of bodies. Most tests build a small scene, step a known
 * number of frames and compare resting heights with the enter messages that recorders heard. Two
 * helper components drive repeated contact from FixedUpdate, so that a touch which flickers for a
 * step can be told from a new one. Tests that loop over cases destroy their objects and run a
 * frame at the end of each, so that the next case starts from an empty scene.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/SphereCollider.h"
#include "tests/platform/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::Time;

constexpr float kRestTolerance = 0.01f;  // metres; Bullet rests a box within its margin

class PhysicsWorldTest : public PhysicsFixture {};

TEST_F(PhysicsWorldTest, FallingCubeLandsOnceAndRestsOnTheGround) {
    engine::BoxCollider& ground = MakeGround();
    ContactRecorder& groundHeard = Record(ground);
    engine::Rigidbody& cube = MakeCube("Cube", {0.0f, 3.0f, 0.0f});
    ContactRecorder& cubeHeard = Record(cube);

    Frames(120);

    EXPECT_NEAR(cube.transform().position().y, 0.5f, kRestTolerance);
    // The body's own position and the transform must agree after the step, not only be near the
    // same resting height.
    EXPECT_NEAR(cube.position().y, cube.transform().position().y, 1e-6f);
    EXPECT_NEAR(glm::length(cube.velocity()), 0.0f, 0.05f);
    ASSERT_EQ(cubeHeard.collisions.size(), 1u);
    ASSERT_EQ(groundHeard.collisions.size(), 1u);
    const HeardCollision& landing = cubeHeard.collisions.front();
    EXPECT_EQ(landing.collider, &ground);
    EXPECT_EQ(landing.rootName, "Environment");
    EXPECT_EQ(landing.rigidbody, nullptr);
    EXPECT_GE(landing.contactCount, 1u);
    // The normal and relative velocity are given from the listener's side. The cube hears an
    // upward normal and a downward velocity; the ground hears the same impact with both signs
    // flipped.
    EXPECT_NEAR(landing.normal.y, 1.0f, 1e-3f) << "normal points from the ground to the cube";
    EXPECT_NEAR(landing.point.y, 0.0f, 0.3f);
    // Falling 2.5 m under 35 m/s^2 gives about 13 m/s of impact speed.
    EXPECT_LT(landing.relativeVelocity.y, -10.0f);
    const HeardCollision& fromGround = groundHeard.collisions.front();
    EXPECT_EQ(fromGround.collider, &BoxOf(cube));
    EXPECT_EQ(fromGround.rigidbody, &cube);
    EXPECT_NEAR(fromGround.normal.y, -1.0f, 1e-3f);
    EXPECT_GT(fromGround.relativeVelocity.y, 10.0f);
}

TEST_F(PhysicsWorldTest, OneStepOfFixedLengthPerEngineStep) {
    MakeGround();
    Frames(10);
    EXPECT_EQ(world.stepCount(), 10u);
    // One long frame of 3/60 s must run three fixed steps, not one step of triple length: 10 + 3 =
    // 13.
    Frame(3.0 / 60.0);
    EXPECT_EQ(world.stepCount(), 13u);
}

TEST_F(PhysicsWorldTest, GravityIsGlobalAndPerBody) {
    struct Case {
        bool useGravity;
        float expectedVelocityY;
    };
    for (const Case& c : {Case{true, -35.0f}, Case{false, 0.0f}}) {
        engine::Rigidbody& body = MakeCube("Free", {0.0f, 100.0f, 0.0f});
        body.SetUseGravity(c.useGravity);
        // Sixty frames make one second, so the speed should be 35 m/s. One step more or less would
        // change it by 35 / 60, about 0.58, far outside the tolerance. The fall is about 17.5 m
        // and nothing is below to stop it.
        Frames(60);
        EXPECT_NEAR(body.velocity().y, c.expectedVelocityY, 0.05f) << "useGravity " << c.useGravity;
        engine::Destroy(body.gameObject());
        Frame();
    }
    // The static accessor must return the value that was set on the installed world.
    EXPECT_EQ(engine::Physics::gravity(), kGameGravity);
}

TEST_F(PhysicsWorldTest, ObjectsMadeBeforeInstallAreEntered) {
    engine::Rigidbody& cube = MakeCube("Cube", {0.0f, 3.0f, 0.0f});
    MakeGround();
    // Both objects were entered in the fixture's world. The new one has to pick them up by itself,
    // and from here on the test uses `fresh` in place of `world`.
    engine::PhysicsWorld& fresh = engine::PhysicsWorld::Install(engine());
    fresh.SetGravity(kGameGravity);
    EXPECT_EQ(engine::PhysicsWorld::Current(), &fresh);
    EXPECT_EQ(fresh.bodyCount(), 2u);
    Frames(90);
    EXPECT_NEAR(cube.transform().position().y, 0.5f, kRestTolerance);
}

// A box that leaves after every landing and lands again from a height: every landing must
// read as exactly one enter, whatever the step length (slow motion halves it).
class JumpingCube : public engine::Component {
  public:
    static constexpr float kJumpSpeed = 14.0f;  // m/s: the landing speed that chattered
    // Fixed steps spent on the ground before the next jump, so each landing has time to settle and
    // show any repeated enter.
    static constexpr int kRestSteps = 5;

    // Alternates between resting and flying. On the ground it counts steps and then jumps; in the
    // air it waits to pass 1.5 before a height under 0.55 counts as landed. At 14 m/s against 35
    // m/s^2 the centre rises about 2.8 m, from 0.5 to 3.3, so each jump clears the upper mark.
    void FixedUpdate() override {
        if (!airborne) {
            if (++restSteps >= kRestSteps && landings < wantedLandings) {
                restSteps = 0;
                airborne = true;
                // Without this reset, the first step after the jump, still under 0.55, would count
                // as a landing.
                high = false;
                GetComponent<engine::Rigidbody>()->SetVelocity({0.0f, kJumpSpeed, 0.0f});
            }
            return;
        }
        const float y = transform().position().y;
        if (y > 1.5f) {
            high = true;
        } else if (high && y < 0.55f) {
            airborne = false;
            ++landings;
        }
    }

    // Jumping stops once `landings` reaches this number.
    int wantedLandings = 0;
    int landings = 0;
    int restSteps = 0;
    // The defaults suit a cube that starts in the air above the ground: its first drop counts as a
    // landing. A cube that starts on the ground must have this set to false.
    bool airborne = true;
    bool high = true;  // has been well above the ground since the jump
};

// The parameter is the fixed step length in seconds.
class LandingChatterTest : public PhysicsFixture, public ::testing::WithParamInterface<float> {};

TEST_P(LandingChatterTest, ExactlyOneEnterPerLanding) {
    // Set before anything is stepped, so the whole run uses one step length.
    Time::SetFixedDeltaTime(GetParam());
    constexpr int kLandings = 30;
    engine::BoxCollider& ground = MakeGround();
    engine::Rigidbody& cube = MakeCube("Cube", {0.0f, 3.0f, 0.0f});
    // Free only to move vertically, the cube lands flat in the same place each time and a tilt
    // cannot add contacts.
    cube.SetConstraints(engine::RigidbodyConstraints::FreezePositionX |
                        engine::RigidbodyConstraints::FreezePositionZ |
                        engine::RigidbodyConstraints::FreezeRotation);
    auto& jumper = cube.gameObject().AddComponent<JumpingCube>();
    jumper.wantedLandings = kLandings;
    ContactRecorder& heard = Record(cube);

    // The frame limit ends the loop if the cube ever stops landing, and the assertion below then
    // reports it. A jump with its rest takes under a second, so 30 of them fit well within 4000
    // frames.
    for (int frame = 0; frame < 4000 && jumper.landings < kLandings; ++frame) {
        Frame();
    }
    // Runs on after the last landing so that a late repeat of its enter is counted too.
    Frames(30);

    ASSERT_EQ(jumper.landings, kLandings);
    EXPECT_EQ(heard.CountFrom(&ground), static_cast<std::size_t>(kLandings));
}

INSTANTIATE_TEST_SUITE_P(StepLengths, LandingChatterTest,
                         ::testing::Values(1.0f / 60.0f, 1.0f / 120.0f, 1.0f / 30.0f));

// Puts a kinematic slab against a fixed cube or a metre away, one pattern letter per step.
class SlabMover : public engine::Component {
  public:
    // Uses up one letter per fixed step and leaves the slab where it is once the pattern ends.
    void FixedUpdate() override {
        if (index >= pattern.size()) {
            return;
        }
        // `y` is the height of the slab's top face, and the centre lies 0.5 lower. T puts the top
        // at 0, against the lower face of a cube centred at 0.5; any other letter leaves a gap of
        // 1 m.
        const float y = pattern[index++] == 'T' ? 0.0f : -1.0f;
        transform().SetPosition({0.0f, y - 0.5f, 0.0f});
    }
    std::string pattern;
    std::size_t index = 0;
};

TEST_F(PhysicsWorldTest, ATouchIsNewOnlyAfterTwoStepsApart) {
    struct Case {
        const char* pattern;  // T touching, A apart
        std::size_t enters;
    };
    // In the mixed pattern the first T is enter 1, the single A after it is ignored, AA makes the
    // next T enter 2 and AAA makes the last T enter 3. In the last row the slab is created
    // touching, so a single enter also shows that the first letter takes effect before contacts
    // are looked for.
    const Case cases[] = {
        {"TTTTTT", 1},      // resting
        {"TTATTT", 1},      // one step apart: chatter
        {"TTAATT", 2},      // two steps apart: a new touch
        {"TATAATAAAT", 3},  // mixed
        {"AAAT", 1},        //
    };
    for (const Case& c : cases) {
        engine::Rigidbody& cube = MakeCube("Cube", {0.0f, 0.5f, 0.0f});
        cube.SetUseGravity(false);
        // Frozen and weightless, the cube cannot be pushed away or fall after the slab, so the
        // pattern alone decides when they touch.
        cube.SetConstraints(engine::RigidbodyConstraints::FreezeAll);
        ContactRecorder& heard = Record(cube);
        engine::Rigidbody& slab = MakeCube("Slab", {0.0f, -0.5f, 0.0f}, true);
        auto& mover = slab.gameObject().AddComponent<SlabMover>();
        mover.pattern = c.pattern;
        // The extra frames leave time for a message caused by the last letter.
        Frames(static_cast<int>(mover.pattern.size()) + 3);
        EXPECT_EQ(heard.collisions.size(), c.enters) << c.pattern;
        engine::Destroy(cube.gameObject());
        engine::Destroy(slab.gameObject());
        Frame();
    }
}

TEST_F(PhysicsWorldTest, TriggerReportsOneEnterPerPassAndLetsBodiesThrough) {
    MakeGround();
    engine::GameObject& pickup = engine::CreateGameObject("Pickup");
    // The sphere spans y = 1.5 to 2.1. The resting cube's top is at 1.0, and at the peak of a jump
    // its lower face is near 2.8, so it is fully clear of the trigger at both ends.
    pickup.transform().SetPosition({0.0f, 1.8f, 0.0f});
    auto& trigger = pickup.AddComponent<engine::SphereCollider>();
    trigger.SetRadius(0.3f);
    trigger.SetIsTrigger(true);
    ContactRecorder& pickupHeard = Record(trigger);
    engine::Rigidbody& cube = MakeCube("Cube", {0.0f, 0.5f, 0.0f});
    cube.SetConstraints(engine::RigidbodyConstraints::FreezePositionX |
                        engine::RigidbodyConstraints::FreezePositionZ |
                        engine::RigidbodyConstraints::FreezeRotation);
    auto& jumper = cube.gameObject().AddComponent<JumpingCube>();
    // The cube starts standing, so no initial drop is counted and three landings mean three jumps.
    jumper.airborne = false;
    jumper.wantedLandings = 3;
    ContactRecorder& cubeHeard = Record(cube);

    Frames(300);

    ASSERT_EQ(jumper.landings, 3);
    // Up through it and down through it on every jump.
    EXPECT_EQ(pickupHeard.triggers.size(), 6u);
    // Both sides hear each pass: 3 jumps with 2 passes each.
    EXPECT_EQ(cubeHeard.triggers.size(), 6u);
    ASSERT_FALSE(cubeHeard.triggers.empty());
    EXPECT_EQ(cubeHeard.triggers.front(), &trigger);
    EXPECT_EQ(pickupHeard.triggers.front(), &BoxOf(cube));
    EXPECT_EQ(cubeHeard.CountFrom(&trigger), 0u) << "a trigger sends no collisions";
}

TEST_F(PhysicsWorldTest, ATriggerOnAMovingBodyFollowsIt) {
    MakeGround();
    engine::Rigidbody& cube = MakeCube("Cube", {0.0f, 0.5f, 0.0f});
    ContactRecorder& cubeHeard = Record(cube);
    engine::Rigidbody& carrier = MakeCube("Carrier", {-4.0f, 3.0f, 0.0f}, true);
    // With its own box off, the trigger on the child is the carrier's only active shape, so
    // whatever the carrier hears comes from that.
    BoxOf(carrier).SetEnabled(false);
    engine::GameObject& pickup = engine::CreateGameObject("Pickup", &carrier.gameObject());
    // 2.5 below the carrier's 3.0 puts the trigger at y = 0.5, level with the cube's centre.
    pickup.transform().SetLocalPosition({0.0f, -2.5f, 0.0f});
    auto& trigger = pickup.AddComponent<engine::SphereCollider>();
    trigger.SetRadius(0.3f);
    trigger.SetIsTrigger(true);
    ContactRecorder& carrierHeard = Record(carrier);

    for (int step = 1; step <= 80; ++step) {
        // Eighty steps of 0.1 m take the carrier from x = -4 to 4, straight across the cube at 0.
        // The overlap lasts many steps and must still give one enter.
        carrier.MovePosition({-4.0f + 0.1f * static_cast<float>(step), 3.0f, 0.0f});
        Frame();
    }

    EXPECT_NEAR(pickup.transform().position().x, 4.0f, 1e-4f);
    EXPECT_EQ(trigger.attachedRigidbody(), &carrier);
    ASSERT_EQ(cubeHeard.triggers.size(), 1u) << "one pass through the cube";
    EXPECT_EQ(cubeHeard.triggers.front(), &trigger);
    EXPECT_EQ(carrierHeard.triggers.size(), 1u) << "the carrying body's object hears it too";
    EXPECT_NEAR(cube.transform().position().x, 0.0f, 1e-3f) << "a trigger pushes nothing";
}

TEST_F(PhysicsWorldTest, MovingTheTransformTeleportsTheBody) {
    engine::BoxCollider& ground = MakeGround();
    engine::Rigidbody& cube = MakeCube("Cube", {0.0f, 0.5f, 0.0f});
    ContactRecorder& heard = Record(cube);
    Frames(10);
    cube.transform().SetPosition({5.0f, 3.0f, 0.0f});
    // One step of falling covers only about a centimetre, so a height above 2.5 shows that the
    // move was kept and not overwritten by the body's old position.
    Frame();
    EXPECT_NEAR(cube.transform().position().x, 5.0f, 1e-4f);
    EXPECT_GT(cube.transform().position().y, 2.5f) << "the body went with its transform";
    Frames(90);
    EXPECT_NEAR(cube.transform().position().y, 0.5f, kRestTolerance);
    EXPECT_NEAR(cube.transform().position().x, 5.0f, 1e-3f);
    // The first enter came from the cube standing on the ground at the start.
    EXPECT_EQ(heard.CountFrom(&ground), 2u) << "the landing after the teleport is a new touch";

    // A static collider moved by game code goes too: the cube drops onto it again.
    ground.transform().SetPosition({0.0f, -2.5f, 0.0f});
    Frames(90);
    // The ground's top is now at -2.5 + 0.5 = -2, so the cube rests half a metre above that. The 2
    // m fall between separates the touches, which makes a third enter.
    EXPECT_NEAR(cube.transform().position().y, -1.5f, kRestTolerance);
    EXPECT_EQ(heard.CountFrom(&ground), 3u);
}

TEST_F(PhysicsWorldTest, TurningCollisionsOffLetsABodyFallThrough) {
    struct Case {
        const char* what;
        void (*turnOff)(engine::Rigidbody&);
    };
    // Either switch must do: the first is set on the body, the second on its only collider.
    const Case cases[] = {
        {"detectCollisions", [](engine::Rigidbody& rb) { rb.SetDetectCollisions(false); }},
        {"collider disabled",
         [](engine::Rigidbody& rb) { rb.GetComponent<engine::BoxCollider>()->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        engine::BoxCollider& ground = MakeGround();
        ContactRecorder& groundHeard = Record(ground);
        engine::Rigidbody& cube = MakeCube("Cube", {0.0f, 2.0f, 0.0f});
        c.turnOff(cube);
        Frames(60);
        // A second of free fall takes the cube from 2 to about -15, so -2 is passed by a wide
        // margin if nothing stops it.
        EXPECT_LT(cube.transform().position().y, -2.0f) << c.what;
        EXPECT_TRUE(groundHeard.collisions.empty()) << c.what;
        engine::Destroy(cube.gameObject());
        engine::Destroy(ground.gameObject());
        Frame();
    }
}

TEST_F(PhysicsWorldTest, CollisionsTurnedBackOnLandAgain) {
    engine::BoxCollider& ground = MakeGround();
    engine::Rigidbody& cube = MakeCube("Cube", {0.0f, 0.5f, 0.0f});
    ContactRecorder& heard = Record(cube);
    Frames(5);
    cube.SetDetectCollisions(false);
    // With detection off, the cube sinks a little into the ground during these frames.
    Frames(5);
    // Lifted out before detection returns, so the cube comes back in clear air and lands by
    // falling instead of being pushed out of an overlap.
    cube.transform().SetPosition({0.0f, 3.0f, 0.0f});
    cube.SetDetectCollisions(true);
    Frames(90);
    EXPECT_NEAR(cube.transform().position().y, 0.5f, kRestTolerance);
    // One enter from the start and one from the fall: the five steps without detection end the
    // first touch.
    EXPECT_EQ(heard.CountFrom(&ground), 2u);
}

// Takes the other side out of play from inside its own message.
class DeactivateOther : public engine::Component {
  public:
    void OnCollisionEnter(const engine::Collision& c) override { c.gameObject->SetActive(false); }
};

// Asks for the other object's destruction while the contact that involves it is still being
// reported.
class DestroyOther : public engine::Component {
  public:
    void OnCollisionEnter(const engine::Collision& c) override { engine::Destroy(*c.gameObject); }
};

TEST_F(PhysicsWorldTest, BodiesGoingAwayMidContactAreSafe) {
    engine::BoxCollider& ground = MakeGround();
    ContactRecorder& groundHeard = Record(ground);
    engine::Rigidbody& first = MakeCube("First", {0.0f, 0.5f, 0.0f});
    Frames(5);
    // Destroyed while resting on the ground, so a live contact loses one of its sides.
    engine::Destroy(first.gameObject());
    Frames(5);
    EXPECT_EQ(world.bodyCount(), 1u);

    MakeCube("Second", {0.0f, 2.0f, 0.0f});
    auto& destroyer = ground.gameObject().AddComponent<DestroyOther>();
    Frames(60);
    EXPECT_EQ(world.bodyCount(), 1u) << "destroyed from inside its landing message";
    // Removed so that the third cube meets only the deactivating component.
    engine::Destroy(destroyer);

    ground.gameObject().AddComponent<DeactivateOther>();
    engine::Rigidbody& third = MakeCube("Third", {0.0f, 2.0f, 0.0f});
    // Stays readable after the landing, because the cube is deactivated and not destroyed.
    ContactRecorder& thirdHeard = Record(third);
    Frames(60);
    EXPECT_FALSE(third.gameObject().activeSelf());
    // The ground's side is told first and switches the cube off, so the cube's own message for the
    // same contact is dropped.
    EXPECT_TRUE(thirdHeard.collisions.empty()) << "its side was taken out before delivery";
    ASSERT_EQ(groundHeard.collisions.size(), 3u);
    // Compared by name, since the second cube no longer exists and only the copied string can
    // identify it.
    EXPECT_EQ(groundHeard.collisions[1].objectName, "Second");
    EXPECT_EQ(groundHeard.collisions[2].objectName, "Third");
}

TEST_F(PhysicsWorldTest, ReplacingTheWorldLeavesComponentsDetached) {
    engine::Rigidbody& cube = MakeCube("Cube", {0.0f, 3.0f, 0.0f});
    // Removes the world with the cube still alive. Queries on its components must then answer with
    // zero velocity and no attached body, and frames must leave the transform exactly where it
    // was.
    engine().SetPhysicsStepper(nullptr);
    EXPECT_EQ(engine::PhysicsWorld::Current(), nullptr);
    EXPECT_EQ(cube.velocity(), glm::vec3(0.0f));
    EXPECT_EQ(BoxOf(cube).attachedRigidbody(), nullptr);
    Frames(5);
    EXPECT_EQ(cube.transform().position().y, 3.0f);
}

TEST_F(PhysicsWorldTest, RaycastFindsTheNearestSolidCollider) {
    engine::BoxCollider& ground = MakeGround();
    engine::GameObject& pickup = engine::CreateGameObject("Pickup");
    pickup.transform().SetPosition({0.0f, 5.0f, 0.0f});
    // The trigger lies on the path of the downward rays at y = 5. The first case expects the
    // ground at 10 m, so rays pass through triggers.
    pickup.AddComponent<engine::SphereCollider>().SetIsTrigger(true);
    engine::Rigidbody& cube = MakeCube("Cube", {3.0f, 0.5f, 0.0f}, true);

    struct Case {
        glm::vec3 origin;
        glm::vec3 direction;
        float maxDistance;
        const engine::Collider* expected;
        float distance;
    };
    // The first direction has length 2 and the distance is still 10, so distances are in metres
    // and not in multiples of the direction. The second ray stops 1 m short of the ground. The
    // third meets the cube's near face at x = 2.5, which is 7.5 from -5. A zero direction gives no
    // hit.
    const Case cases[] = {
        {{0.0f, 10.0f, 0.0f}, {0.0f, -2.0f, 0.0f}, 100.0f, &ground, 10.0f},
        {{0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 9.0f, nullptr, 0.0f},
        {{-5.0f, 0.5f, 0.0f}, {1.0f, 0.0f, 0.0f}, 100.0f, &BoxOf(cube), 7.5f},
        {{0.0f, 10.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 100.0f, nullptr, 0.0f},
        {{0.0f, 10.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 100.0f, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        const auto hit = engine::Physics::Raycast(c.origin, c.direction, c.maxDistance);
        ASSERT_EQ(hit.has_value(), c.expected != nullptr);
        if (hit) {
            EXPECT_EQ(hit->collider.get(), c.expected);
            EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
            EXPECT_NEAR(glm::length(hit->normal), 1.0f, 1e-4f);
        }
    }
    const auto onBody = engine::Physics::Raycast({-5.0f, 0.5f, 0.0f}, {1.0f, 0.0f, 0.0f}, 100.0f);
    ASSERT_TRUE(onBody);
    EXPECT_EQ(onBody->rigidbody.get(), &cube);
    // The normal points back towards the ray's origin, out of the face that was hit.
    EXPECT_NEAR(onBody->normal.x, -1.0f, 1e-4f);
}

}  // namespace
}  // namespace physicstest
