/*
 * Moves the player's jump timer by hand and checks how the body's scale and height answer to it.
 * Raising the timer above zero stands for a take-off and setting it back to zero for a landing;
 * the result is read from the transform of the child body after the frames have run. The second
 * test also watches the collider, which sits on the parent, and measures the flattest frame of a
 * plain and of a perfect landing.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/events/GameEventManager.h"
#include "framework/events/GameEventNames.h"
#include "game/gameplay/CharacterSquash.h"
#include "game/gameplay/Player.h"
#include "platform/engine/World.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

using CharacterSquashTest = testsupport::EngineFixture;

TEST_F(CharacterSquashTest, TheBodyStretchesOffAndSquashesOnLandingThenSettlesOnItsBase) {
    engine::GameObject& character = engine::CreateGameObject("Character");
    Player& player = character.AddComponent<Player>();
    engine::GameObject& body = engine::CreateGameObject("Body", &character);
    body.AddComponent<CharacterSquash>();
    Frame();
    player.canUpdate = true;

    // The base of the 0.5 m ball stays where it stands, whatever the squash: centre minus half
    // the scaled height.
    const auto base = [&] {
        // A stretched body has to move up by half its extra height: at a scale of 1.1 the centre
        // stands at 0.05, and 0.05 - 0.5 * 1.1 = -0.5.
        return body.transform().localPosition().y - 0.5f * body.transform().localScale().y;
    };
    player.jumpTimer = 0.01f;
    Frame();
    EXPECT_GT(body.transform().localScale().y, 1.05f) << "taking off stretches";
    EXPECT_LT(body.transform().localScale().x, 1.0f);
    EXPECT_NEAR(base(), -0.5f, 1e-5f);

    player.jumpTimer = 0.0f;
    Frame();
    EXPECT_LT(body.transform().localScale().y, 0.95f) << "landing squashes";
    EXPECT_GT(body.transform().localScale().x, 1.0f);
    EXPECT_NEAR(base(), -0.5f, 1e-5f);

    Frames(30);
    EXPECT_FLOAT_EQ(body.transform().localScale().y, 1.0f) << "and springs back";
    EXPECT_FLOAT_EQ(body.transform().localPosition().y, 0.0f);

    player.canUpdate = false;
    player.jumpTimer = 0.01f;
    Frame();
    player.jumpTimer = 0.0f;
    Frames(20);
    Frame();
    EXPECT_FLOAT_EQ(body.transform().localScale().y, 1.0f) << "a dead character does not squash";
}

// The squash is looks only: the character's collider and its body keep their size and pose
// through every take-off and landing, and a perfect landing squashes harder than a plain one.
TEST_F(CharacterSquashTest, LandingsSquashHarderWhenPerfectAndNeverTouchTheCollider) {
    engine::GameObject& character = engine::CreateGameObject("Character");
    character.transform().SetPosition({0.0f, 1.0f, -8.7f});
    auto& capsule = character.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(0.5f);
    capsule.SetHeight(1.0f);
    auto& rigidbody = character.AddComponent<engine::Rigidbody>();
    // Kinematic, so that gravity does not move the character and its bounds can be compared from
    // frame to frame.
    rigidbody.SetIsKinematic(true);
    Player& player = character.AddComponent<Player>();
    engine::GameObject& body = engine::CreateGameObject("Body", &character);
    auto& squash = body.AddComponent<CharacterSquash>();
    Frame();
    player.canUpdate = true;
    const engine::Bounds bounds = capsule.bounds();
    const glm::vec3 scale = character.transform().localScale();

    struct Case {
        const char* what;
        bool perfect;
        float squash;
    };
    const std::vector<Case> cases = {{"a plain landing", false, squash.squash},
                                     {"a perfect landing", true, squash.perfectSquash}};
    std::vector<float> flattests;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player.jumpTimer = 0.01f;
        // The stretch of the take-off gets 20 frames to settle before the landing is measured.
        Frames(20);
        // The event is raised while the timer is still set for a jump, so it has gone out by the
        // frame that sees the landing.
        if (c.perfect) {
            Framework::Events::GameEventManager::Instance().Notify(
                Framework::Events::EventNames::OnPerfectJump);
        }
        player.jumpTimer = 0.0f;
        // The smallest height over 30 frames is the depth of the landing. A squash of 0.3, for
        // example, must bring it to 0.7, give or take 0.3 * 0.2 = 0.06.
        float flattest = 1.0f;
        for (int frame = 0; frame < 30; ++frame) {
            Frame();
            flattest = std::min(flattest, body.transform().localScale().y);
            ASSERT_EQ(capsule.radius(), 0.5f);
            ASSERT_EQ(capsule.height(), 1.0f);
            ASSERT_EQ(capsule.bounds().center, bounds.center);
            ASSERT_EQ(capsule.bounds().extents, bounds.extents);
            ASSERT_EQ(character.transform().localScale(), scale);
        }
        // The first frame already springs back a little.
        EXPECT_NEAR(flattest, 1.0f - c.squash, c.squash * 0.2f);
        flattests.push_back(flattest);
    }
    // Index 0 is the plain landing and 1 the perfect one, as in the table; a smaller height is a
    // harder squash.
    EXPECT_LT(flattests[1], flattests[0] - 0.1f);
}

}  // namespace
}  // namespace Kestrow::Pelloran::Gameplay
