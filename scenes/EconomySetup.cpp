#include "scenes/EconomySetup.h"

#include <memory>

#include "game/economy/CurrencyManager.h"
#include "game/economy/Price.h"
#include "game/economy/PriceCatalog.h"
#include "game/economy/RewardManager.h"
#include "game/gameplay/GameManager.h"
#include "platform/engine/World.h"
#include "scenes/CurrencyPickup.h"

namespace Kestrow::Pelloran::Scenes {

void EconomySetup::Build(engine::Engine& engine, Gameplay::GameManager& run) {
    engine::GameObject& prices = engine::CreateGameObject("Prices");
    // A Price registers its list when it wakes, so each is given its list before the object
    // is woken.
    prices.SetActive(false);
    for (const std::shared_ptr<const Economy::PriceItem>& list :
         Economy::PriceCatalog::LoadOrDefaults("economy/prices.json").lists) {
        prices.AddComponent<Economy::Price>().priceItem = list;
    }
    prices.SetActive(true);
    Economy::RewardManager::instance = Economy::RewardManager::LoadOrEmpty("economy/rewards.json");
    run.currencyObject = CurrencyPickup::Register(engine).coin;
    // The count of every coin ever picked up, apart from the balance that spending lowers.
    // Under a parent it goes with the scene and writes its count then (a top-level one would
    // outlive every scene and write only at the program's end).
    engine::GameObject& counter = engine::CreateGameObject("Currency");
    engine::CreateGameObject("CurrencyManager", &counter).AddComponent<Economy::CurrencyManager>();
}

}  // namespace Kestrow::Pelloran::Scenes
