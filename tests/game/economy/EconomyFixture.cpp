/*
 * Sets up and clears the state the economy tests share. The constructor and destructor reset the
 * static registries and hooks, while StartStats and StopStats give a test one or more lives of the
 * statistics in between. StartStats must come before StopStats or TotalCurrency, since both use
 * the stats pointer it fills in.
 */
#include "tests/game/economy/EconomyFixture.h"

#include <memory>
#include <string>

#include "framework/events/GameEventManager.h"
#include "framework/events/GameEventNames.h"
#include "framework/saving/SaveManager.h"
#include "framework/stats/Stat.h"
#include "framework/stats/StatsData.h"
#include "game/economy/CharacterCategoryRewardType.h"
#include "game/economy/CharacterRewardType.h"
#include "game/economy/PriceManager.h"
#include "game/economy/Reward.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace economytest {

namespace Names = Kestrow::Framework::Events::EventNames;
using Kestrow::Framework::Events::EventSubscription;
using Kestrow::Framework::Events::GameEventManager;
using Kestrow::Framework::Events::NotifyEvent;
using Kestrow::Framework::Saving::SaveManager;
using Kestrow::Framework::Stats::Stat;
using Kestrow::Framework::Stats::StatManager;
using Kestrow::Framework::Stats::StatsData;
using Kestrow::Framework::Stats::StatType;
using Kestrow::Framework::Stats::StatValueType;
namespace Economy = Kestrow::Pelloran::Economy;

// Members are built in declared order, so call exists before the subscription binds it, and the
// subscription is the first to go. The lambda holds this, so a Listener must stay where it was
// built.
Listener::Listener(std::string_view event)
    : call([this](const void*, const GameEventArgs& args) { heard.push_back(args); }),
      subscription(EventSubscription::Subscribe(event, NotifyEvent::BindCallable(call))) {}

namespace {

// The seams and registries are static; no test may see another's.
void ResetStatics() {
    SaveManager::ResetForTests();
    Economy::PriceManager::ResetForTests();
    Economy::Reward::LastReward = nullptr;
    Economy::Reward::RewardActivated = nullptr;
    Economy::CharacterRewardType::Unlock = nullptr;
    Economy::CharacterCategoryRewardType::Unlock = nullptr;
}

}  // namespace

EconomyFixture::EconomyFixture() {
    ResetStatics();
}

EconomyFixture::~EconomyFixture() {
    ResetStatics();
}

void EconomyFixture::StartStats(int startingBalance) {
    engine::GameObject& object = engine::CreateGameObject("Stats");
    object.SetActive(false);
    stats = &object.AddComponent<StatManager>();
    // The stat definitions have to be in place before the object is activated and the manager
    // wakes.
    stats->statsData = std::make_unique<StatsData>();
    stats->statsData->OutOfCurrencyEvent = std::string(kOutOfCurrency);
    stats->statsData->Add(std::make_unique<Stat>(
        "TotalCurrency", std::string(Names::UpdateCurrency), StatType::Total, StatValueType::Int));
    object.SetActive(true);
    // The opening balance goes in as an ordinary currency event, so it takes the same path as in
    // play; for 0 no event is raised.
    if (startingBalance != 0) {
        GameEventManager::Instance().Notify(Names::UpdateCurrency, GameEventArgs{startingBalance});
    }
}

void EconomyFixture::StopStats() {
    engine::Destroy(stats->gameObject());
    Frame();
    stats = nullptr;
    // Deleted after the manager is gone, so that anything it saves on its way out is cleared too.
    SaveManager::DeleteAll();
}

int EconomyFixture::TotalCurrency() const {
    return stats->GetStatValue("TotalCurrency").GetValue<std::int32_t>();
}

}  // namespace economytest
