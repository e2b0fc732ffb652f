/*
 * Plays the character's animator frame by frame and measures the pose, feet and face it moves. The
 * fixture builds a Player with the pose beneath it, and the tests steer the animator through Play,
 * the player's jumpTimer or the player's own run calls. Heights are taken from the transforms, so
 * the checks hold for what is shown and not just for the state's name.
 */
#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "game/gameplay/CharacterAnimator.h"
#include "game/gameplay/CharacterFace.h"
#include "game/gameplay/Player.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

using State = CharacterAnimator::State;

constexpr glm::vec3 kFootRest{0.19f, -0.43f, -0.12f};

// A character with a player, and under it the pose the animator moves, a face and two feet.
class CharacterAnimatorTest : public testsupport::EngineFixture {
  protected:
    // The feet and the face are handed over before the first Frame, so the animator's first update
    // already has them.
    CharacterAnimatorTest() {
        engine::GameObject& character = engine::CreateGameObject("Character");
        player = &character.AddComponent<Player>();
        pose = &engine::CreateGameObject("Pose", &character);
        animator = &pose->AddComponent<CharacterAnimator>();
        engine::GameObject& body = engine::CreateGameObject("Body", pose);
        face = &body.AddComponent<CharacterFace>();
        for (std::size_t i = 0; i < 2; ++i) {
            engine::GameObject& foot = engine::CreateGameObject("Foot", pose);
            foot.transform().SetLocalPosition(kFootRest);
            animator->feet[i] = &foot;
        }
        animator->face = face;
        Frame();
    }

    // Where the ball's lowest point is, in the character's frame: the pose's offset minus
    // half its scaled height.
    float Base() const {
        // Standing unscaled gives 0 - 0.5 = -0.5, the height of the bar. A body squashed to 0.9
        // has to sink by 0.05 to keep it: -0.05 - 0.45 = -0.5.
        return pose->transform().localPosition().y - 0.5f * pose->transform().localScale().y;
    }
    // Measured within the pose, so a hop of the whole pose does not count as lift.
    float FootLift() const {
        return animator->feet[0]->transform().localPosition().y - kFootRest.y;
    }

    Player* player = nullptr;
    engine::GameObject* pose = nullptr;
    CharacterAnimator* animator = nullptr;
    CharacterFace* face = nullptr;
};

TEST_F(CharacterAnimatorTest, StatesArePlayedByTheirNames) {
    struct Case {
        std::string_view name;
        std::optional<State> state;
    };
    const std::vector<Case> cases = {
        {"Celebration", State::Celebration}, {"Idle", State::Idle}, {"Jump", State::Jump},
        {"celebration", std::nullopt},       {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from Idle shows that a refused name leaves the state as it was.
        animator->Play(State::Idle);
        EXPECT_EQ(animator->Play(c.name), c.state.has_value());
        EXPECT_EQ(animator->state(), c.state.value_or(State::Idle));
    }
}

TEST_F(CharacterAnimatorTest, IdleBreathesAndGlancesWithItsFeetOnTheBar) {
    float tallest = 1.0f;
    float shortest = 1.0f;
    float widestTurn = 0.0f;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        Frame();
        const float height = pose->transform().localScale().y;
        tallest = std::max(tallest, height);
        shortest = std::min(shortest, height);
        // The face looks along negative z. The turned direction keeps length one, so x shows how
        // far it glances aside, and z below -0.8 keeps it within about 37 degrees of straight
        // ahead.
        const glm::vec3 facing = pose->transform().localRotation() * glm::vec3(0.0f, 0.0f, -1.0f);
        widestTurn = std::max(widestTurn, std::abs(facing.x));
        ASSERT_NEAR(Base(), -0.5f, 1e-5f) << "frame " << frame;
        ASSERT_LT(facing.z, -0.8f) << "a glance keeps the face to the camera";
    }
    EXPECT_GT(tallest - shortest, 0.03f) << "it breathes";
    EXPECT_GT(widestTurn, 0.1f) << "and glances aside in twenty seconds";
    EXPECT_FLOAT_EQ(FootLift(), 0.0f);
}

TEST_F(CharacterAnimatorTest, AJumpTucksTheFeetUntilTheLandingAndLetsThemDownAfter) {
    // A timer above zero stands for a jump under way, and the test lands the character itself by
    // setting it to zero.
    player->jumpTimer = 0.01f;
    Frames(12);
    EXPECT_EQ(animator->state(), State::Jump);
    EXPECT_NEAR(FootLift(), animator->tuckLift, 1e-4f);
    player->jumpTimer = 0.0f;
    Frame();
    EXPECT_EQ(animator->state(), State::Idle);
    // One frame after landing the feet must still be more than half way up, and eight frames later
    // exactly at rest.
    EXPECT_GT(FootLift(), animator->tuckLift * 0.5f) << "the feet come down, they do not snap";
    EXPECT_LT(FootLift(), animator->tuckLift);
    Frames(8);
    EXPECT_FLOAT_EQ(FootLift(), 0.0f);
}

TEST_F(CharacterAnimatorTest, ACelebrationHopsWithACheerUntilIdleIsPlayed) {
    animator->Play(State::Celebration);
    EXPECT_EQ(face->mood(), CharacterFace::Mood::Cheer);
    float highest = 0.0f;
    float lowest = 1.0f;
    for (int frame = 0; frame < 60 * 3; ++frame) {
        // Switching the timer on and off offers a new jump every other frame, which would end the
        // celebration if jumps could.
        player->jumpTimer = frame % 2 == 0 ? 0.01f : 0.0f;  // not even a jump ends it
        Frame();
        // Adding the half turns the base into a height above the bar, zero when standing on it.
        highest = std::max(highest, Base() + 0.5f);
        lowest = std::min(lowest, Base() + 0.5f);
    }
    EXPECT_EQ(animator->state(), State::Celebration);
    EXPECT_GT(highest, animator->hopHeight * 0.9f);
    EXPECT_LT(lowest, animator->hopHeight * 0.2f) << "each hop comes down to the bar";
    EXPECT_EQ(face->mood(), CharacterFace::Mood::Cheer) << "the cheer is held";

    // Cleared first, so that the next frame finds no jump to leave Idle for.
    player->jumpTimer = 0.0f;
    animator->Play(State::Idle);
    Frame();
    EXPECT_NEAR(Base(), -0.5f, 1e-5f);
    EXPECT_EQ(face->mood(), CharacterFace::Mood::Content);
}

// No frame runs between the calls and the checks, so the player must switch the animator at once.
TEST_F(CharacterAnimatorTest, ThePlayersRunEndAndRunStartPlayCelebrationAndIdle) {
    player->RunFinished();
    EXPECT_EQ(animator->state(), State::Celebration);
    player->ResetAnimation();
    EXPECT_EQ(animator->state(), State::Idle);
}

}  // namespace
}  // namespace Kestrow::Pelloran::Gameplay
