/*
 * Checks the pickup counter and its "SavedCurrency" entry: when the count is loaded, what changes
 * it and when it is written back. Pickups arrive over the event bus, other changes through direct
 * calls, and saving happens on destruction or on request. Create and DestroyAndFrame bracket a
 * manager's life, so one test can watch a count pass from one manager to the next.
 */
#include <gtest/gtest.h>

#include "framework/events/GameEventArgs.h"
#include "framework/events/GameEventManager.h"
#include "framework/saving/SaveManager.h"
#include "game/economy/CurrencyManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "tests/game/economy/EconomyFixture.h"

namespace Kestrow::Pelloran::Economy {
namespace {

using Framework::Events::GameEventArgs;
using Framework::Events::GameEventManager;
using Framework::Saving::SaveManager;

class CurrencyManagerTest : public economytest::EconomyFixture {
  protected:
    CurrencyManager& Create(bool loadOnAwake = true, bool saveOnDestroy = true) {
        engine::GameObject& object = engine::CreateGameObject("Currency");
        // Loading happens as the object wakes, so both switches must be set while it is still
        // inactive.
        object.SetActive(false);
        auto& manager = object.AddComponent<CurrencyManager>();
        manager.loadOnAwake = loadOnAwake;
        manager.saveOnDestroy = saveOnDestroy;
        object.SetActive(true);
        return manager;
    }
    void Pickup(const GameEventArgs& args) {
        GameEventManager::Instance().Notify("OnCurrencyPickup", args);
    }
    void DestroyAndFrame(CurrencyManager& manager) {
        engine::Destroy(manager.gameObject());
        Frame();
    }
};

TEST_F(CurrencyManagerTest, EveryPickupCountsOneWhateverItCarries) {
    CurrencyManager& manager = Create();
    Pickup(GameEventArgs{1});
    // The 5 adds one, like the 1 and the empty list, which gives 3 in total.
    Pickup(GameEventArgs{5});
    Pickup(GameEventArgs{});
    EXPECT_EQ(manager.Currency(), 3);
}

TEST_F(CurrencyManagerTest, TheCountComesBackFromItsSaveKey) {
    SaveManager::Save<int>(7, "SavedCurrency");
    CurrencyManager& manager = Create();
    EXPECT_EQ(manager.Currency(), 7);
    Pickup(GameEventArgs{1});
    // 7 loaded plus one pickup is 8, and destroying the manager is what writes it.
    DestroyAndFrame(manager);
    EXPECT_EQ(SaveManager::Load<int>("SavedCurrency"), 8) << "saved when it goes";

    CurrencyManager& next = Create();
    EXPECT_EQ(next.Currency(), 8);
}

TEST_F(CurrencyManagerTest, TheSwitchesKeepItFromLoadingAndSaving) {
    SaveManager::Save<int>(7, "SavedCurrency");
    // The count starts at 0 and reaches 1, yet the stored 7 stays because neither switch is on.
    CurrencyManager& manager = Create(false, false);
    EXPECT_EQ(manager.Currency(), 0);
    Pickup(GameEventArgs{1});
    DestroyAndFrame(manager);
    EXPECT_EQ(SaveManager::Load<int>("SavedCurrency"), 7);
}

TEST_F(CurrencyManagerTest, AddingAndSubtractingHaveNoBoundAndDoNotSave) {
    CurrencyManager& manager = Create();
    manager.AddCurrency(4);
    manager.SubtractCurrency(10);
    EXPECT_EQ(manager.Currency(), -6);
    // 4 - 10 gives -6 in memory only; the key doesn't exist until SaveCurrency is called.
    EXPECT_FALSE(SaveManager::Exists("SavedCurrency"));
    manager.SaveCurrency();
    EXPECT_EQ(SaveManager::Load<int>("SavedCurrency"), -6);
}

TEST_F(CurrencyManagerTest, ASecondManagerNeitherCountsNorOverwritesTheSave) {
    SaveManager::Save<int>(7, "SavedCurrency");
    CurrencyManager& first = Create();
    CurrencyManager& second = Create();
    Pickup(GameEventArgs{1});
    EXPECT_EQ(first.Currency(), 8);
    EXPECT_EQ(second.Currency(), 0);
    // The second manager holds 0, so saving it would wipe the 7. The 8 in the first isn't stored
    // yet, as that manager is still alive.
    DestroyAndFrame(second);
    EXPECT_EQ(SaveManager::Load<int>("SavedCurrency"), 7);
}

}  // namespace
}  // namespace Kestrow::Pelloran::Economy
