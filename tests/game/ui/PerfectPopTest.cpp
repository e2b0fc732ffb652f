/*
 * Tests the text that springs up on a perfect landing, from its growth through its hold and fade
 * to hiding. Two tests call Pop with a tier directly, and the last raises the perfect jump event
 * so that the tier has to come from the player's state. Durations are turned into frames at 60 a
 * second, so the checks follow the constants of PerfectPop when those change.
 */
#include <gtest/gtest.h>

#include "framework/events/GameEventManager.h"
#include "framework/events/GameEventNames.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/StreakLook.h"
#include "game/ui/PerfectPop.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Pelloran::UI {
namespace {

using Gameplay::StreakLook;

class PerfectPopTest : public testsupport::EngineFixture {
  protected:
    PerfectPopTest() {
        engine::GameObject& root = engine::CreateGameObject("Pop");
        box = &engine::CreateGameObject("Content", &root);
        pop = &root.AddComponent<PerfectPop>();
        pop->content = box;
        pop->text = &box->AddComponent<engine::ui::Text>();
        Frame();
    }

    // Plays until the pop has grown to its size, before it starts to fade.
    void Grow() { Frames(static_cast<int>((PerfectPop::kGrowSeconds + 0.05f) * 60.0f)); }

    // Reads x alone, standing for the scale as a whole.
    float Scale() const { return box->transform().localScale().x; }

    engine::GameObject* box = nullptr;
    PerfectPop* pop = nullptr;
};

TEST_F(PerfectPopTest, GrowsWithTheTierInItsColour) {
    EXPECT_FALSE(box->activeSelf()) << "nothing shows before a perfect landing";
    float lastScale = 0.0f;
    for (int tier = 0; tier < StreakLook::kTiers; ++tier) {
        SCOPED_TRACE(testing::Message() << "tier " << tier);
        pop->Pop(tier);
        EXPECT_TRUE(box->activeSelf());
        // Checked before a frame runs, so this is the scale Pop itself sets.
        EXPECT_LT(Scale(), pop->targetScale()) << "it springs up from small";
        Grow();
        EXPECT_NEAR(Scale(), pop->targetScale(), 1e-3f);
        EXPECT_GT(Scale(), lastScale) << "bigger than the tier before";
        lastScale = Scale();
        const glm::vec4 ink = pop->text->color();
        // Only the colour channels are compared with the tier's look, since alpha belongs to the
        // fade and is checked on its own.
        EXPECT_EQ(glm::vec3(ink), glm::vec3(StreakLook::ForTier(tier).color));
        EXPECT_FLOAT_EQ(ink.a, 1.0f);
    }
    EXPECT_FLOAT_EQ(pop->targetScale(), 1.0f) << "the boldest tier shows the text at its size";
}

TEST_F(PerfectPopTest, FadesAndHidesAfterItsShowAndALandingStartsItAgain) {
    pop->Pop(0);
    // Stops halfway through the fade, where alpha should lie well between 1 and 0. The wide bounds
    // below leave room for the truncated frame count.
    Frames(static_cast<int>(
        (PerfectPop::kGrowSeconds + PerfectPop::kHoldSeconds + PerfectPop::kFadeSeconds * 0.5f) *
        60.0f));
    EXPECT_TRUE(box->activeSelf());
    EXPECT_LT(pop->text->color().a, 0.9f) << "fading";
    EXPECT_GT(pop->text->color().a, 0.1f);
    // Popping in the middle of a fade must restart the whole show, not carry on from the faded
    // alpha.
    pop->Pop(1);
    EXPECT_FLOAT_EQ(pop->text->color().a, 1.0f) << "a new landing shows it whole again";
    // The two extra frames make up for the cast cutting off a fraction of a frame.
    Frames(static_cast<int>(PerfectPop::kShowSeconds * 60.0f) + 2);
    EXPECT_FALSE(box->activeSelf());
    EXPECT_FALSE(pop->showing());
}

TEST_F(PerfectPopTest, APerfectLandingPopsInThePlayersTier) {
    Gameplay::Player& player =
        engine::CreateGameObject("Character").AddComponent<Gameplay::Player>();
    Frame();
    // The sequence and counter describe an ordinary stage, but fever is on and must win over them.
    player.PerfectJumpActiveSequence = 1;
    player.PerfectJumpCounter = 2;
    player.enableFeverMode = true;
    Framework::Events::GameEventManager::Instance().Notify(
        Framework::Events::EventNames::OnPerfectJump, Framework::Events::GameEventArgs{1});
    // Checked with no frame in between, so the pop has to start within Notify.
    EXPECT_TRUE(box->activeSelf());
    Grow();
    // A tier's pop scale is divided by the largest one, which is why the boldest tier ends at
    // exactly 1.
    EXPECT_NEAR(Scale(),
                StreakLook::ForTier(StreakLook::kFeverTier).popScale / StreakLook::LargestPop(),
                1e-3f);
    EXPECT_EQ(glm::vec3(pop->text->color()),
              glm::vec3(StreakLook::ForTier(StreakLook::kFeverTier).color));
}

}  // namespace
}  // namespace Kestrow::Pelloran::UI
