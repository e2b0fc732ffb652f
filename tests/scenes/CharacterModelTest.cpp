/*
 * Builds the character model on an object that has only a Player, then checks the hierarchy and
 * the face that come out. The fixture's constructor does the building, runs one frame and looks
 * the face up, so both tests start from the same updated model. The first test climbs parent links
 * to check how the body, pose, spin and drawn parts nest. The second compares the face's eyes with
 * the player's, then posts an event through the shared event manager and checks which mouth shows.
 */
#include <vector>

#include <gtest/gtest.h>

#include "framework/events/GameEventManager.h"
#include "framework/events/GameEventNames.h"
#include "game/gameplay/CharacterAnimator.h"
#include "game/gameplay/CharacterFace.h"
#include "game/gameplay/CharacterSquash.h"
#include "game/gameplay/Player.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/engine/render/MeshRenderer.h"
#include "scenes/CharacterModel.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Pelloran::Scenes {
namespace {

using Gameplay::CharacterFace;

// The climb starts at the part itself, so a transform counts as under itself and a mesh sitting
// right on the spin pivot passes too.
bool Under(const engine::Transform& part, const engine::Transform& ancestor) {
    for (const engine::Transform* at = &part; at != nullptr; at = at->parent()) {
        if (at == &ancestor) {
            return true;
        }
    }
    return false;
}

class CharacterModelTest : public testsupport::EngineFixture {
  protected:
    CharacterModelTest() {
        character = &engine::CreateGameObject("Character");
        player = &character->AddComponent<Gameplay::Player>();
        // The builder returns the eyes instead of setting them, so without this assignment the
        // player would have none to compare with the face's.
        player->eyes = BuildCharacterModel(*character);
        Frame();
        face = character->GetComponentInChildren<CharacterFace>();
    }

    engine::GameObject* character = nullptr;
    Gameplay::Player* player = nullptr;
    CharacterFace* face = nullptr;
};

TEST_F(CharacterModelTest, EveryDrawnPartTurnsWithTheSpinAndNoneSitsOnTheBodyItself) {
    ASSERT_NE(player->spinPivot.get(), nullptr);
    const engine::Transform& spin = player->spinPivot->transform();
    std::vector<engine::render::MeshRenderer*> drawn;
    character->GetComponentsInChildren<engine::render::MeshRenderer>(drawn, true);
    // Without a floor on the count, the loop below would pass on an empty list.
    ASSERT_GT(drawn.size(), 10U);
    for (const engine::render::MeshRenderer* part : drawn) {
        EXPECT_TRUE(Under(part->transform(), spin)) << part->gameObject().name();
    }
    EXPECT_EQ(character->GetComponent<engine::render::MeshRenderer>(), nullptr);
    const auto* squash = character->GetComponentInChildren<Gameplay::CharacterSquash>();
    ASSERT_NE(squash, nullptr);
    EXPECT_NE(&squash->gameObject(), character) << "the squash scales the looks, not the body";
    const auto* animator = character->GetComponentInChildren<Gameplay::CharacterAnimator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(Under(spin, animator->transform())) << "the spin turns inside the pose";
}

TEST_F(CharacterModelTest, TheFaceHasEveryPartAndShowsOneMouthForEachMoodItHears) {
    ASSERT_NE(face, nullptr);
    // Fatal, because the loop below indexes the player's eyes up to 1.
    ASSERT_EQ(player->eyes.size(), 2U);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(face->eyes[i].get(), player->eyes[i].get()) << "the eyes that blink also look";
        EXPECT_NE(face->happyEyes[i].get(), nullptr);
        EXPECT_NE(face->hurtEyes[i].get(), nullptr);
    }
    // A missing mouth fails the expectation and adds 0 to the count, so it is reported rather than
    // dereferenced.
    const auto shown = [&] {
        int count = 0;
        for (const engine::Ref<engine::GameObject>& mouth : face->mouths) {
            EXPECT_NE(mouth.get(), nullptr);
            count += mouth && mouth->activeInHierarchy() ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(shown(), 1);
    EXPECT_TRUE(face->mouths[0]->activeInHierarchy()) << "content at rest";
    Framework::Events::GameEventManager::Instance().Notify(
        Framework::Events::EventNames::OnPerfectJump);
    Frame();
    // Counted again because the old mouth must also have gone: a cheering mouth laid over the
    // resting one would give 2.
    EXPECT_EQ(shown(), 1);
    EXPECT_TRUE(
        face->mouths[static_cast<std::size_t>(CharacterFace::Mood::Cheer)]->activeInHierarchy());
}

}  // namespace
}  // namespace Kestrow::Pelloran::Scenes
