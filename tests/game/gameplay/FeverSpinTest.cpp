/*
 * Measures how a jumping character's spin pivot turns while the character's own rotation stays
 * put. The fixture hangs the pivot under the character, starts a run and switches fever on. Each
 * test then jumps, steps the world frame by frame and reads the pivot's rotation through Facing
 * and Up.
 */
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "game/gameplay/Player.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

// Serves both as the face's direction in the pivot's own space and as the world direction it is
// compared with.
constexpr glm::vec3 kTowardsCamera{0.0f, 0.0f, -1.0f};
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// A character in fever mode whose looks hang under a spin pivot, as the model builds them.
class FeverSpinTest : public testsupport::EngineFixture {
  protected:
    FeverSpinTest() {
        character = &engine::CreateGameObject("Character");
        character->transform().SetPosition({0.0f, 2.0f, -8.7f});
        player = &character->AddComponent<Player>();
        // At 60 frames per second this is about 36 frames, inside the tests' limit of 40.
        player->jumpTransitionTime = 0.6f;
        player->jumpAnimationCurve = engine::AnimationCurve(
            {{0.0f, 0.0f, 4.0f, 4.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -4.0f, -4.0f}});
        pivot = &engine::CreateGameObject("Spin", character);
        player->spinPivot = pivot;
        Frame();
        player->StartGame();
        player->EnableFeverMode();
    }

    glm::vec3 Facing() const { return pivot->transform().rotation() * kTowardsCamera; }
    glm::vec3 Up() const { return pivot->transform().rotation() * kUp; }

    engine::GameObject* character = nullptr;
    engine::GameObject* pivot = nullptr;
    Player* player = nullptr;
};

TEST_F(FeverSpinTest, AFeverJumpTurnsOnceWithTheFaceToTheCameraAndEndsUpright) {
    const glm::quat body = character->transform().rotation();
    player->Jump();
    int frames = 0;
    int facing = 0;
    float lowestUp = 1.0f;
    float turned = 0.0f;  // degrees, summed frame to frame
    glm::vec3 lastUp = Up();
    // The cap stops a jump that never ends. Jump has to set the timer at once, or no frame runs.
    for (int i = 0; i < 40 && player->jumpTimer > 0.0f; ++i) {
        Frame();
        ++frames;
        // The face counts as towards the camera within 60 degrees of it.
        if (glm::dot(Facing(), kTowardsCamera) > 0.5f) {
            ++facing;
        }
        // -1 is fully upside down; the -0.95 asked for below is within about 18 degrees of that.
        lowestUp = std::min(lowestUp, glm::dot(Up(), kUp));
        const glm::vec3 up = Up();
        // Rounding can push the dot product of two unit vectors past 1, where acos gives NaN,
        // hence the clamp. The angles are unsigned, so swinging back would add to the sum too.
        turned += glm::degrees(std::acos(std::clamp(glm::dot(up, lastUp), -1.0f, 1.0f)));
        lastUp = up;
        ASSERT_EQ(character->transform().rotation(), body) << "the body itself never turns";
    }
    ASSERT_GT(frames, 20);
    EXPECT_GE(facing, frames * 9 / 10) << "the face stays to the camera for most of the turn";
    EXPECT_LT(lowestUp, -0.95f) << "it goes head over heels";
    EXPECT_NEAR(turned, 360.0f, 20.0f) << "one whole turn";
    Frames(30);
    EXPECT_GT(glm::dot(Up(), kUp), 0.9999f) << "and it comes back upright";
    EXPECT_GT(glm::dot(Facing(), kTowardsCamera), 0.9999f);
}

TEST_F(FeverSpinTest, WithoutFeverAJumpDoesNotTurn) {
    // The fixture has switched fever on, so it must go off before the jump.
    player->DisableFeverMode();
    player->Jump();
    for (int i = 0; i < 40; ++i) {
        Frame();
        ASSERT_GT(glm::dot(Up(), kUp), 0.9999f);
    }
}

}  // namespace
}  // namespace Kestrow::Pelloran::Gameplay
