/*
 * Steps a physics world frame by frame and checks how rigid bodies answer to axis constraints,
 * four force modes, an off-centre push, refused masses and kinematic moves. Typically a test
 * builds a cube or bar, sets it up, calls Frame or Frames to let the step run, and then reads
 * velocity or pose back. When the frame runs is part of what is tested: a kinematic move shows
 * only after the step, while an off-centre impulse is read at once. Swing is the one moving part
 * built here, a component that turns its own body from inside FixedUpdate.
 */
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "platform/engine/physics/ForceMode.h"
#include "platform/engine/physics/Rigidbody.h"
#include "tests/platform/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::RigidbodyConstraints;

class RigidbodyTest : public PhysicsFixture {};

// Turns three flags of a constraint set into one bool per axis, so the checks can loop over x, y
// and z. The caller passes the position flags or the rotation flags, in axis order.
glm::bvec3 Frozen(RigidbodyConstraints set, RigidbodyConstraints x, RigidbodyConstraints y,
                  RigidbodyConstraints z) {
    return {engine::HasAny(set, x), engine::HasAny(set, y), engine::HasAny(set, z)};
}

TEST_F(RigidbodyTest, ConstraintsHoldEachAxis) {
    const RigidbodyConstraints cases[] = {
        RigidbodyConstraints::None,
        RigidbodyConstraints::FreezePositionX,
        RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotationZ,
        RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ |
            RigidbodyConstraints::FreezeRotation,
        RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationY,
        RigidbodyConstraints::FreezeAll,
    };
    const glm::vec3 start{1.0f, 20.0f, -2.0f};
    for (const RigidbodyConstraints c : cases) {
        engine::Rigidbody& body = MakeCube("Body", start);
        body.SetConstraints(c);
        Frame();
        // Velocity, spin and impulse have a part along every axis, so each frozen axis has
        // something to hold back and each free axis has a reason to move.
        body.SetVelocity({3.0f, 4.0f, 5.0f});
        body.SetAngularVelocity({1.0f, 2.0f, 3.0f});
        body.AddForce({10.0f, 10.0f, 10.0f}, engine::ForceMode::Impulse);
        Frames(30);
        const glm::bvec3 pos =
            Frozen(c, RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::FreezePositionY,
                   RigidbodyConstraints::FreezePositionZ);
        const glm::bvec3 rot =
            Frozen(c, RigidbodyConstraints::FreezeRotationX, RigidbodyConstraints::FreezeRotationY,
                   RigidbodyConstraints::FreezeRotationZ);
        const glm::vec3 p = body.transform().position();
        const glm::vec3 w = body.angularVelocity();
        for (int axis = 0; axis < 3; ++axis) {
            if (pos[axis]) {
                // The comparison is exact on purpose: after 30 frames a frozen axis must hold its
                // starting value, without even a rounding drift.
                EXPECT_EQ(p[axis], start[axis])
                    << "axis " << axis << " constraints " << static_cast<unsigned>(c);
                EXPECT_EQ(body.velocity()[axis], 0.0f);
            } else {
                EXPECT_NE(p[axis], start[axis]) << "axis " << axis;
            }
            if (rot[axis]) {
                EXPECT_EQ(w[axis], 0.0f)
                    << "axis " << axis << " constraints " << static_cast<unsigned>(c);
            }
        }
        // Comparing the masked bits with the whole mask asks for all three rotation flags. HasAny
        // would also accept the case that freezes only x and y, where the cube may still turn
        // about z.
        if ((c & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation) {
            const glm::quat q = body.transform().rotation();
            // w is the cosine of half the turn, so 1 means no turn. The absolute value is needed
            // because q and -q are the same rotation.
            EXPECT_NEAR(std::abs(q.w), 1.0f, 1e-6f) << "all rotation frozen keeps the rotation";
        }
        // The frame after Destroy lets the removal take effect before the next case puts its cube
        // in the same place.
        engine::Destroy(body.gameObject());
        Frame();
    }
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityByTheirUnits) {
    struct Case {
        engine::ForceMode mode;
        glm::vec3 push;
        float expectedVelocityZ;  // for a 2 kg body, after one step of 1/60 s
    };
    // Impulse divides by mass: 2 / 2 = 1. VelocityChange ignores it: 2. Force divides by mass and
    // acts for one step: 120 / 2 / 60 = 1. Acceleration acts for one step without mass: 60 / 60 =
    // 1.
    const Case cases[] = {
        {engine::ForceMode::Impulse, {0.0f, 0.0f, 2.0f}, 1.0f},
        {engine::ForceMode::VelocityChange, {0.0f, 0.0f, 2.0f}, 2.0f},
        {engine::ForceMode::Force, {0.0f, 0.0f, 120.0f}, 1.0f},
        {engine::ForceMode::Acceleration, {0.0f, 0.0f, 60.0f}, 1.0f},
    };
    for (const Case& c : cases) {
        engine::Rigidbody& body = MakeCube("Body", {0.0f, 10.0f, 0.0f});
        body.SetMass(2.0f);
        body.SetUseGravity(false);
        Frame();
        body.AddForce(c.push, c.mode);
        Frame();
        EXPECT_NEAR(body.velocity().z, c.expectedVelocityZ, 1e-4f)
            << "mode " << static_cast<int>(c.mode);
        EXPECT_NEAR(glm::length(body.angularVelocity()), 0.0f, 1e-6f);
        // A second frame without a new push: a force still held by the body would add another 1
        // and give 2.
        Frame();
        EXPECT_NEAR(body.velocity().z, c.expectedVelocityZ, 1e-4f) << "a force lasts one step";
        engine::Destroy(body.gameObject());
        Frame();
    }
}

TEST_F(RigidbodyTest, ForceAtAPointOffTheCentreTurnsTheBody) {
    engine::Rigidbody& body = MakeCube("Body", {0.0f, 10.0f, 0.0f});
    body.SetUseGravity(false);
    Frame();
    // The point is half a unit above the centre, which gives the push a lever arm along y.
    body.AddForceAtPosition({0.0f, 0.0f, 1.0f}, body.position() + glm::vec3(0.0f, 0.5f, 0.0f),
                            engine::ForceMode::Impulse);
    // No frame has run since the push, so the impulse must show in the velocity straight away. The
    // lever arm takes nothing from the linear part: z is the full 1.
    EXPECT_NEAR(body.velocity().z, 1.0f, 1e-5f);
    // r × F = (0, 0.5, 0) × (0, 0, 1) = (0.5, 0, 0): it tips forward about +x.
    EXPECT_GT(body.angularVelocity().x, 0.1f);
    EXPECT_NEAR(body.angularVelocity().y, 0.0f, 1e-6f);
}

TEST_F(RigidbodyTest, BadMassIsRefused) {
    engine::Rigidbody& body = MakeCube("Body", {0.0f, 10.0f, 0.0f});
    // NaN has its own entry because every ordering comparison with it is false, so a plain "not
    // above zero" test and a "zero or below" test treat it differently.
    for (const float bad : {0.0f, -1.0f, std::nanf("")}) {
        body.SetMass(bad);
        EXPECT_EQ(body.mass(), engine::Rigidbody::kDefaultMass);
    }
}

// Drives a kinematic bar about the vertical axis at a fixed rate, as a swinging platform.
class Swing : public engine::Component {
  public:
    static constexpr float kRate = glm::radians(90.0f);  // radians per second

    // Adds one fixed step to the angle and asks the body to turn to it. At 1/60 s a step is 1.5
    // degrees, so the quarter turn takes about 60 steps; after that it returns early and asks for
    // no more moves. The object must also hold a Rigidbody, since the pointer is used without a
    // check.
    void FixedUpdate() override {
        if (angle >= glm::radians(90.0f)) {
            return;
        }
        // The clamp makes the angle end on exactly the value that the guard above and the test
        // compare with, whatever rounding the sum has gathered.
        angle = std::min(glm::radians(90.0f), angle + kRate * engine::Time::fixedDeltaTime());
        GetComponent<engine::Rigidbody>()->MoveRotation(
            glm::angleAxis(angle, glm::vec3(0.0f, 1.0f, 0.0f)));
        // The highest rate is kept because the clamped last step can be shorter than the others
        // and would then give a lower one.
        seenRate = std::max(seenRate, GetComponent<engine::Rigidbody>()->angularVelocity().y);
    }
    float angle = 0.0f;
    float seenRate = 0.0f;
};

TEST_F(RigidbodyTest, KinematicSwingDrivesItsBarAndHitsWhatStandsInTheWay) {
    MakeGround();
    engine::GameObject& pivot = engine::CreateGameObject("Bar");
    pivot.transform().SetPosition({0.0f, 0.5f, 0.0f});
    auto& barBox = pivot.AddComponent<engine::BoxCollider>();
    // With the centre at 2.5 and a length of 5 the box runs from x = 0 to x = 5, so the bar turns
    // about its end and not its middle.
    barBox.SetCenter({2.5f, 0.0f, 0.0f});
    barBox.SetSize({5.0f, 0.5f, 0.5f});
    auto& bar = pivot.AddComponent<engine::Rigidbody>();
    bar.SetIsKinematic(true);
    auto& swing = pivot.AddComponent<Swing>();
    // Yaw θ points the bar at (cos θ, 0, −sin θ); the cube stands on the 45° line.
    const glm::vec3 standing{2.5f * std::cos(glm::radians(45.0f)), 0.5f,
                             -2.5f * std::sin(glm::radians(45.0f))};
    engine::Rigidbody& cube = MakeCube("Cube", standing);
    ContactRecorder& cubeHeard = Record(cube);
    Frames(5);

    // With the 5 frames above this makes 95, well over the 60 or so steps of the swing, so the bar
    // is at rest when it is checked.
    Frames(90);

    EXPECT_FLOAT_EQ(swing.angle, glm::radians(90.0f));
    EXPECT_NEAR(pivot.transform().eulerAngles().y, 90.0f, 1e-3f) << "the transform followed";
    EXPECT_NEAR(swing.seenRate, Swing::kRate, 1e-3f) << "Bullet derived the bar's spin";
    EXPECT_EQ(cubeHeard.CountFrom(&barBox), 1u);
    // Only x and z are measured, so a cube that merely settled in height would not count as
    // pushed.
    const float moved = glm::length(glm::vec2(cube.transform().position().x - standing.x,
                                              cube.transform().position().z - standing.z));
    EXPECT_GT(moved, 0.5f) << "the bar pushed the cube aside";
    const HeardCollision* hit = nullptr;
    // The recorder can hold other contacts too, such as the ground, so the hit is picked by its
    // collider. The last match wins.
    for (const HeardCollision& c : cubeHeard.collisions) {
        hit = c.collider == &barBox ? &c : hit;
    }
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->rigidbody, &bar);
    EXPECT_LT(std::abs(hit->normal.y), 0.2f) << "hit from the side";
}

TEST_F(RigidbodyTest, KinematicMovePositionArrivesAfterTheStepAndPushes) {
    engine::Rigidbody& mover = MakeCube("Mover", {0.0f, 5.0f, 0.0f}, true);
    Frame();
    mover.MovePosition({0.0f, 5.0f, 0.5f});
    EXPECT_EQ(mover.transform().position().z, 0.0f) << "not before the step";
    Frame();
    EXPECT_NEAR(mover.transform().position().z, 0.5f, 1e-6f);
    EXPECT_NEAR(mover.velocity().z, 30.0f, 1e-3f) << "0.5 m in 1/60 s";
    Frame();
    EXPECT_NEAR(mover.velocity().z, 0.0f, 1e-6f) << "no move, no velocity";
    // Setting the transform jumps 9.5 m in one frame. Treated like MovePosition it would read as
    // 9.5 * 60 = 570 m/s, enough to hurl whatever it touched.
    mover.transform().SetPosition({0.0f, 5.0f, 10.0f});
    Frame();
    EXPECT_NEAR(mover.position().z, 10.0f, 1e-6f);
    EXPECT_NEAR(mover.velocity().z, 0.0f, 1e-6f) << "a teleport derives no velocity";
}

TEST_F(RigidbodyTest, SwitchingKinematicStopsAndReleasesTheBody) {
    engine::Rigidbody& body = MakeCube("Body", {0.0f, 10.0f, 0.0f});
    // The body falls first so that it has speed to lose when it turns kinematic.
    Frames(10);
    body.SetIsKinematic(true);
    // Read after the switch and before any further frame, so the exact comparison below fails if
    // the old fall speed carries on for even one step.
    const float heldAt = body.transform().position().y;
    Frames(10);
    EXPECT_EQ(body.transform().position().y, heldAt);
    body.SetIsKinematic(false);
    Frames(10);
    EXPECT_LT(body.transform().position().y, heldAt - 0.5f);
}

}  // namespace
}  // namespace physicstest
