/*
 * Checks three small helpers: one turns eyes towards a target, one destroys its object after a
 * delay and one holds a world rotation while the parent turns. Each test changes the target, the
 * clock or the parent, runs frames and then reads the result, since the helpers do their work
 * during a frame.
 */
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "game/gameplay/LockRotation.h"
#include "game/gameplay/LookAt.h"
#include "game/gameplay/SelfDestruct.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/World.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

using SceneUtilitiesTest = testsupport::EngineFixture;

constexpr float kTolerance = 1e-4f;

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

TEST_F(SceneUtilitiesTest, EyesFaceTheTargetWhereverItGoesAndSkipWhatIsGone) {
    engine::GameObject& head = engine::CreateGameObject("Head");
    engine::GameObject& left = engine::CreateGameObject("LeftEye", &head);
    engine::GameObject& right = engine::CreateGameObject("RightEye", &head);
    left.transform().SetLocalPosition({-0.2f, 0.0f, 0.0f});
    right.transform().SetLocalPosition({0.2f, 0.0f, 0.0f});
    engine::GameObject& target = engine::CreateGameObject("Target");
    LookAt& look = head.AddComponent<LookAt>();
    look.eyes = {&left, &right};
    look.lookAtTarget = &target;

    struct Case {
        glm::vec3 target;
    };
    const Case cases[] = {{{0.0f, 0.0f, 5.0f}}, {{4.0f, 1.0f, 2.0f}}, {{-3.0f, -2.0f, 1.0f}}};
    for (const Case& c : cases) {
        target.transform().SetPosition(c.target);
        Frame();
        for (engine::GameObject* eye : {&left, &right}) {
            // Measured from each eye and not from the head. For the target at (0, 0, 5) the left
            // eye, at x -0.2, must turn slightly to the right, by about 0.04 in x.
            const glm::vec3 toTarget = glm::normalize(c.target - eye->transform().position());
            ExpectNear(eye->transform().forward(), toTarget);
        }
    }

    // The destroyed eye stays in the list given to LookAt, which must pass over it and still turn
    // the left one.
    engine::Destroy(right);
    Frame();
    target.transform().SetPosition({0.0f, 3.0f, 3.0f});
    Frame();
    ExpectNear(left.transform().forward(),
               glm::normalize(glm::vec3(0.0f, 3.0f, 3.0f) - left.transform().position()));

    engine::Destroy(target);
    Frame();
    // With the target gone there is nothing to face, so the eye keeps its last rotation. Equal
    // unit quaternions have a dot product of 1.
    const glm::quat held = left.transform().rotation();
    Frame();
    EXPECT_NEAR(glm::dot(held, left.transform().rotation()), 1.0f, kTolerance);
}

TEST_F(SceneUtilitiesTest, SelfDestructWaitsItsTimeOnTheScaledClock) {
    engine::GameObject& effect = engine::CreateGameObject("Effect");
    effect.AddComponent<SelfDestruct>().SDTimer = 0.5f;
    // Turns false once the object is destroyed, which the plain reference above could not tell.
    const engine::Ref<engine::GameObject> ref(&effect);

    engine().time().timeScale = 0.0f;
    // One second of frames, twice the timer, passes while scaled time stands still.
    Frames(60);
    EXPECT_TRUE(ref) << "a paused game does not wear the timer down";

    engine().time().timeScale = 1.0f;
    // 29 frames are about 0.48 seconds, just short of the timer. Three more make about 0.53, which
    // leaves a little room for rounding.
    Frames(29);
    EXPECT_TRUE(ref);
    Frames(3);
    EXPECT_FALSE(ref);
}

TEST_F(SceneUtilitiesTest, LockRotationKeepsTheWorldRotationItWokeWith) {
    engine::GameObject& parent = engine::CreateGameObject("Spinner");
    engine::GameObject& child = engine::CreateGameObject("Label", &parent);
    child.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    // Set before the component is added, because the rotation found on waking is the one it keeps.
    child.transform().SetEulerAngles({0.0f, 30.0f, 0.0f});
    const glm::quat woke = child.transform().rotation();
    child.AddComponent<LockRotation>();

    for (const float yaw : {45.0f, 170.0f, 300.0f}) {
        parent.transform().SetEulerAngles({20.0f, yaw, 0.0f});
        Frame();
        // A quaternion and its negative are the same rotation, so the sign of the dot product is
        // dropped.
        EXPECT_NEAR(std::abs(glm::dot(woke, child.transform().rotation())), 1.0f, kTolerance)
            << "parent yaw " << yaw;
    }
}

}  // namespace
}  // namespace Kestrow::Pelloran::Gameplay
