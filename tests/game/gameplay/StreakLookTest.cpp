#include <gtest/gtest.h>

#include "game/gameplay/Player.h"
#include "game/gameplay/StreakLook.h"
#include "game/ui/MenuStyle.h"
#include "platform/engine/World.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

using UI::MenuStyle;

TEST(StreakLookTest, EachStageHasItsTierAndFeverOutranksThemAll) {
    struct Case {
        int stage;
        bool fever;
        int tier;
    };
    const Case cases[] = {
        {0, false, 0},
        {1, false, 1},
        {2, false, 2},
        {7, false, StreakLook::kStageTiers - 1},  // deeper stages wear the last stage's look
        {-1, false, 0},                           // a stage that cannot be is the first
        {0, true, StreakLook::kFeverTier},
        {2, true, StreakLook::kFeverTier},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StreakLook::Tier(c.stage, c.fever), c.tier)
            << "stage " << c.stage << (c.fever ? " in fever" : "");
    }
}

// Every tier is louder than the one before it, in every way it can be: a glance at the
// burst, the pop or the counter tells how deep the streak is.
TEST(StreakLookTest, EveryTierIsBolderThanTheOneBefore) {
    const auto& looks = StreakLook::Table();
    for (std::size_t tier = 1; tier < looks.size(); ++tier) {
        SCOPED_TRACE(testing::Message() << "tier " << tier);
        const StreakLook& before = looks[tier - 1];
        const StreakLook& look = looks[tier];
        EXPECT_GT(look.sparks, before.sparks);
        EXPECT_GT(look.sparkSpeed, before.sparkSpeed);
        EXPECT_GT(look.sparkSize, before.sparkSize);
        EXPECT_GT(look.ringSize, before.ringSize);
        EXPECT_GT(look.popScale, before.popScale);
        EXPECT_GT(look.counterSize, before.counterSize);
        EXPECT_NE(look.color, before.color) << "each tier has its own colour";
    }
    EXPECT_FLOAT_EQ(StreakLook::LargestPop(), looks.back().popScale);
}

// The counter's pill lets some of the sky through: its ink must read on it whether the sky
// behind is white or black.
TEST(StreakLookTest, TheCountersInkReadsOnItsPillOverAnySky) {
    const glm::vec4 skies[] = {
        {1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, {0.36f, 0.42f, 0.80f, 1.0f}};
    for (int tier = 0; tier < StreakLook::kTiers; ++tier) {
        const StreakLook& look = StreakLook::ForTier(tier);
        EXPECT_GE(MenuStyle::Luminance(look.color), 0.25f) << "tier " << tier << " stays bright";
        for (const glm::vec4& sky : skies) {
            const glm::vec4 ground = MenuStyle::Over(look.counterPill, sky);
            EXPECT_GE(MenuStyle::ContrastRatio(look.color, ground), MenuStyle::kMinContrast)
                << "tier " << tier << " over sky " << sky.r << "," << sky.g << "," << sky.b;
        }
    }
}

// The player advances its stage before the landing's effects are heard of; the look is the
// stage that paid for the landing.
class StreakLookPlayerTest : public testsupport::EngineFixture {
  protected:
    Player& player = engine::CreateGameObject("Character").AddComponent<Player>();
};

TEST_F(StreakLookPlayerTest, ALandingWearsTheStageThatPaidForIt) {
    struct Case {
        const char* what;
        int activeSequence;
        int counter;
        bool fever;
        int tier;
    };
    const Case cases[] = {
        {"inside the first stage", 0, 2, false, 0},
        {"the landing that completed the first stage", 1, 0, false, 0},
        {"inside the second stage", 1, 2, false, 1},
        {"the landing that completed the second stage", 2, 0, false, 1},
        {"in fever", 1, 1, true, StreakLook::kFeverTier},
        {"completing a stage in fever", 2, 0, true, StreakLook::kFeverTier},
    };
    for (const Case& c : cases) {
        player.PerfectJumpActiveSequence = c.activeSequence;
        player.PerfectJumpCounter = c.counter;
        player.enableFeverMode = c.fever;
        EXPECT_EQ(StreakLook::TierOfLanding(player), c.tier) << c.what;
    }
}

}  // namespace
}  // namespace Kestrow::Pelloran::Gameplay
