/*
 * Checks price lookup at two levels: within one list, and across the lists registered with the
 * static PriceManager. In both, the earliest match wins and an unknown price is 0, so a caller
 * can't tell a missing price from a free one. Lists are registered either directly or by a Price
 * component as it wakes, and the fixture empties the registry around each test.
 */
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "game/economy/Price.h"
#include "game/economy/PriceItem.h"
#include "game/economy/PriceManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "tests/game/economy/EconomyFixture.h"

namespace Kestrow::Pelloran::Economy {
namespace {

// The list is filled while it is still mutable and then handed out as const, so whoever shares it
// can't change it.
std::shared_ptr<const PriceItem> List(std::string name, std::vector<PriceObject> prices) {
    auto item = std::make_shared<PriceItem>();
    item->CollectionName = std::move(name);
    item->PriceCollection = std::move(prices);
    return item;
}

class PriceManagerTest : public economytest::EconomyFixture {};

TEST_F(PriceManagerTest, AListAnswersItsFirstEntryOfAnIdAndZeroForAMissingOne) {
    const auto list =
        List("Characters",
             {{"StartPrice", 100}, {"IncreasePrice", 50}, {"StartPrice", 999}, {"MaxPrice", 1000}});
    // The later "StartPrice" of 999 is ignored.
    EXPECT_EQ(list->GetPrice("StartPrice"), 100);
    EXPECT_EQ(list->GetPrice("MaxPrice"), 1000);
    EXPECT_EQ(list->GetPrice("Revive"), 0);
    EXPECT_EQ(list->GetPrice(""), 0);
}

TEST_F(PriceManagerTest, NoRegisteredListAnswersZero) {
    EXPECT_EQ(PriceManager::GetPrice("Revive", "RevivePrice"), 0);
    EXPECT_EQ(PriceManager::GetPrice("Revive"), 0);
}

TEST_F(PriceManagerTest, LooksPricesUpByCollectionInRegistrationOrder) {
    PriceManager::AddPriceItem(List("RevivePrice", {{"Revive", 150}}));
    PriceManager::AddPriceItem(
        List("Challenges",
             {{"SkipChallengePrice", 30}, {"SkipChallengePriceIncrease", 10}, {"Revive", 1}}));
    // This repeats a collection name on purpose. Its "Revive" at 999 is hidden by the earlier 150,
    // but "Extra" is found here, so the search must go on past the first list of that name.
    PriceManager::AddPriceItem(List("RevivePrice", {{"Revive", 999}, {"Extra", 5}}));
    const struct {
        std::string_view id;
        // Without a collection all lists are searched in registration order: "Revive" gives 150
        // from the first, not 1 from "Challenges".
        std::optional<std::string_view> collection;
        int price;
    } cases[] = {
        {"Revive", "RevivePrice", 150},
        {"Revive", std::nullopt, 150},
        {"Revive", "Challenges", 1},
        {"SkipChallengePrice", "Challenges", 30},
        {"SkipChallengePriceIncrease", std::nullopt, 10},
        {"SkipChallengePrice", "RevivePrice", 0},
        {"Extra", "RevivePrice", 5},
        {"Revive", "Nope", 0},
        {"Nope", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " in " + std::string(c.collection.value_or("any")));
        EXPECT_EQ(PriceManager::GetPrice(c.id, c.collection), c.price);
    }
}

TEST_F(PriceManagerTest, APriceComponentRegistersItsListEachTime) {
    const auto list = List("RevivePrice", {{"Revive", 150}});
    for (int i = 0; i < 2; ++i) {
        // As a scene build does: the designer field is set before the object wakes.
        engine::GameObject& object = engine::CreateGameObject("Price");
        object.SetActive(false);
        object.AddComponent<Price>().priceItem = list;
        object.SetActive(true);
    }
    // The same list registered twice is kept twice. The lookup still gives 150, but the registry
    // grows with each scene build.
    EXPECT_EQ(PriceManager::PriceItems().size(), 2U);
    EXPECT_EQ(PriceManager::GetPrice("Revive", "RevivePrice"), 150);
}

}  // namespace
}  // namespace Kestrow::Pelloran::Economy
