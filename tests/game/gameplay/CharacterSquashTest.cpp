/*
 * Drives CharacterSquash on a body below a Player by setting the player's jumpTimer by hand: a
 * rise from 0 reads as taking off, a return to 0 as landing. A frame after each change lets the
 * body react before its local scale and position are read.
 */
#include <gtest/gtest.h>

#include "game/gameplay/CharacterSquash.h"
#include "game/gameplay/Player.h"
#include "platform/engine/World.h"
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
        // At rest this is 0 - 0.5 * 1 = -0.5. A stretch to 1.1 keeps it there only if the centre
        // rises by 0.05.
        return body.transform().localPosition().y - 0.5f * body.transform().localScale().y;
    };
    player.jumpTimer = 0.01f;
    Frame();
    EXPECT_GT(body.transform().localScale().y, 1.05f) << "taking off stretches";
    // Width moves against height, so the ball seems to keep its volume.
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

    // The same rise and return as above, now with the player's updates off.
    player.canUpdate = false;
    player.jumpTimer = 0.01f;
    Frame();
    player.jumpTimer = 0.0f;
    Frames(20);
    Frame();
    EXPECT_FLOAT_EQ(body.transform().localScale().y, 1.0f) << "a dead character does not squash";
}

}  // namespace
}  // namespace Kestrow::Pelloran::Gameplay
