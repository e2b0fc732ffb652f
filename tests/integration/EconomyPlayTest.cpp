#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "framework/saving/SaveManager.h"
#include "framework/stats/StatManager.h"
#include "framework/stats/StatValue.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/PriceCatalog.h"
#include "game/economy/PriceManager.h"
#include "game/economy/RewardManager.h"
#include "game/gameplay/CurrencyObject.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/level/ChunksManager.h"
#include "game/level/Platform.h"
#include "game/ui/CurrencyCounter.h"
#include "game/ui/CurrencyRewardText.h"
#include "game/ui/MainMenu.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "tests/integration/GameSceneFixture.h"

namespace Kestrow::Pelloran::Integration {
namespace {

using Economy::PriceCatalog;
using Economy::PriceManager;

// The longest level lasts well under a minute and a half of real time.
constexpr int kLevelFrameBudget = 60 * 90;
// Long enough for any screen to come in (or go) before it is touched.
// Far enough into a run that the character has climbed past the first pickups.
constexpr int kPlayFrames = 60 * 8;
// Bars built at the start of a run: enough that most of them wait far above the character.
constexpr int kTallTower = 300;

int Balance() {
    return Framework::Stats::StatManager::Instance().GetStatValue("TotalCurrency").GetValue<int>();
}

class EconomyPlayTest : public GameSceneFixture {
  protected:
    EconomyPlayTest() {
        PriceManager::ResetForTests();
        LoadScene(kSeed);
    }
    ~EconomyPlayTest() override { PriceManager::ResetForTests(); }

    // Plays the first level of the first category, started from its tile as a player starts
    // it, with the game's own bot at full skill; false when it was not cleared.
    bool ClearFirstLevel() {
        engine::Input::Install(std::make_unique<App::Autoplay>(1.0, kSeed));
        if (UI::MainMenu::instance && UI::MainMenu::instance->isOpen && !ClickWhenReady("Levels")) {
            return false;
        }
        if (!ClickWhenReady("Level_0_0") ||
            !RunUntil([&] { return manager().gameStarted; }, kMenuFrameBudget)) {
            return false;
        }
        RunUntil([&] { return manager().clearedGame || !manager().gameStarted; },
                 kLevelFrameBudget);
        return manager().clearedGame;
    }
};

TEST_F(EconomyPlayTest, TheSceneRegistersThePricesTheGameAsks) {
    const PriceCatalog shipped = PriceCatalog::Load("economy/prices.json");
    EXPECT_EQ(PriceManager::GetPrice("Revive", "RevivePrice"),
              shipped.GetPrice("Revive", "RevivePrice"));
    EXPECT_GT(PriceManager::GetPrice("Revive", "RevivePrice"), 0);
    EXPECT_EQ(PriceManager::GetPrice("StartPrice", "CharacterUnlockPrice"),
              shipped.GetPrice("StartPrice", "CharacterUnlockPrice"));
    ASSERT_NE(Economy::RewardManager::instance, nullptr);
    EXPECT_NE(Economy::RewardManager::instance->GetReward("ChallengeCoins"), nullptr);
    EXPECT_TRUE(manager().CurrencyEnabled()) << "the scene gives the run its coin";
}

// Clearing a preset level for the first time pays its reward onto the balance and shows it;
// clearing it again pays nothing.
TEST_F(EconomyPlayTest, ClearingAPresetLevelPaysItsRewardOnce) {
    const int before = Balance();
    ASSERT_TRUE(ClearFirstLevel());
    const int pickups = Gameplay::Player::Instance->currencyCount;
    EXPECT_EQ(Balance(), before + manager().levelCompleteReward + pickups);
    ASSERT_TRUE(UI::CurrencyRewardText::Instance);
    ASSERT_TRUE(UI::CurrencyRewardText::Instance->currencyReward);
    EXPECT_EQ(UI::CurrencyRewardText::Instance->currencyReward->text(),
              "+" + std::to_string(manager().levelCompleteReward));

    ASSERT_TRUE(RunUntilReset());
    const int afterFirst = Balance();
    ASSERT_TRUE(ClearFirstLevel());
    EXPECT_EQ(Balance(), afterFirst) << "a level pays the first time it is cleared only";
}

// In the real tower, played by the bot: every pickup in the character's reach is awake and
// its coin turning, and every pickup hidden high above sleeps with its bar, so a tall tower's
// pickups cost nothing until the character comes near.
TEST_F(EconomyPlayTest, PickupsInReachTurnAndThoseHiddenAboveSleep) {
    engine::Input::Install(std::make_unique<App::Autoplay>(1.0, kSeed));
    manager().endlessLevelNumber = kTallTower;
    manager().levelNumber = kTallTower;
    StartRun();
    RunUntil([] { return false; }, kPlayFrames);
    ASSERT_TRUE(manager().gameStarted);
    struct Seen {
        Gameplay::CurrencyObject* pickup;
        glm::quat coin;
    };
    std::vector<Seen> shown;
    int hiddenAsleep = 0;
    int hidden = 0;
    for (Level::Platform* bar : chunks().Platforms()) {
        engine::GameObject* carried = bar->pickup.get();
        auto* pickup =
            carried != nullptr ? carried->GetComponent<Gameplay::CurrencyObject>() : nullptr;
        if (pickup == nullptr) {
            continue;
        }
        if (pickup->visible) {
            const float below =
                player().transform().position().y - pickup->transform().position().y;
            if (below < Gameplay::CurrencyObject::kLeftBehind && pickup->coin) {
                EXPECT_FALSE(pickup->sleeping());
                shown.push_back({pickup, pickup->coin->transform().localRotation()});
            }
        } else if (bar->sleeping()) {
            ++hidden;
            hiddenAsleep += pickup->sleeping() ? 1 : 0;
        }
    }
    ASSERT_FALSE(shown.empty()) << "a coin is in sight";
    EXPECT_GT(hidden, kTallTower / 20) << "the tower carries coins far above the character";
    EXPECT_EQ(hiddenAsleep, hidden);
    Frames(6);
    for (const Seen& seen : shown) {
        EXPECT_NE(seen.pickup->coin->transform().localRotation(), seen.coin) << "the coin turns";
    }
}

// The scene counts every coin picked up under "SavedCurrency", on top of what earlier
// sessions saved, and the count is written when the scene goes, so the next scene goes on
// from it.
TEST_F(EconomyPlayTest, EveryPickupIsCountedUnderSavedCurrencyAndKeptAcrossScenes) {
    using Economy::CurrencyManager;
    using Framework::Saving::SaveManager;
    constexpr std::string_view kKey = CurrencyManager::CurrencySavingKeys::SavedCurrency;
    constexpr int kEarlier = 7;
    ASSERT_TRUE(CurrencyManager::InstanceExists()) << "the game scene has the counter";
    // What the scene before counted is saved as it goes.
    CurrencyManager::Instance().currency = kEarlier;
    LoadScene(kSeed);
    EXPECT_EQ(SaveManager::Load<int>(kKey), kEarlier);
    ASSERT_TRUE(CurrencyManager::InstanceExists());
    ASSERT_EQ(CurrencyManager::Instance().Currency(), kEarlier) << "it starts from the save";

    engine::Input::Install(std::make_unique<App::Autoplay>(1.0, kSeed));
    StartRun();
    RunUntil([] { return Gameplay::Player::Instance->currencyCount >= 3; }, kLevelFrameBudget);
    const int picked = Gameplay::Player::Instance->currencyCount;
    ASSERT_GE(picked, 3) << "the bot picks coins up on its way";
    EXPECT_EQ(CurrencyManager::Instance().Currency(), kEarlier + picked);

    LoadScene(kSeed);
    EXPECT_EQ(SaveManager::Load<int>(kKey), kEarlier + picked);
    ASSERT_TRUE(CurrencyManager::InstanceExists());
    EXPECT_EQ(CurrencyManager::Instance().Currency(), kEarlier + picked);
}

// A preset level sends the pill away; when it comes back with the level's reward and pickups
// on the balance, its number rolls from the balance before the level up to the new one.
TEST_F(EconomyPlayTest, ThePillRollsUpToTheBalanceAClearedLevelLeft) {
    ASSERT_TRUE(UI::CurrencyCounter::Instance);
    const UI::CurrencyCounter& counter = *UI::CurrencyCounter::Instance;
    const engine::ui::Text* amount = counter.GetComponent<engine::ui::Text>();
    ASSERT_NE(amount, nullptr);
    RunUntil([] { return false; }, kMenuFrameBudget / 2);
    const int before = Balance();
    ASSERT_EQ(amount->text(), std::to_string(before));

    ASSERT_TRUE(ClearFirstLevel());
    const int after = Balance();
    ASSERT_GT(after, before + 1) << "the level pays more than a coin";
    bool rolled = false;
    bool between = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            rolled = rolled || counter.Rolling();
            const int shown = std::stoi(amount->text());
            between = between || (shown > before && shown < after);
            return rolled && !counter.Rolling();
        },
        kMenuFrameBudget));
    EXPECT_TRUE(between) << "the number counts through the ones on the way";
    EXPECT_EQ(amount->text(), std::to_string(after));
}

}  // namespace
}  // namespace Kestrow::Pelloran::Integration
