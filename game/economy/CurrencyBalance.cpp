#include "game/economy/CurrencyBalance.h"

#include <cstdint>

#include "framework/stats/Stat.h"
#include "framework/stats/StatManager.h"
#include "framework/stats/StatValue.h"
#include "platform/engine/Log.h"

namespace Kestrow::Pelloran::Economy {
namespace {

using Framework::Stats::Stat;
using Framework::Stats::StatManager;

// Never creates the statistics: a balance read from a manager made on the spot would be an
// empty one, and spending from it would look like a refusal for want of money.
Stat* BalanceStat() {
    if (!StatManager::InstanceExists()) {
        return nullptr;
    }
    return StatManager::Instance().GetStatFromName(CurrencyBalance::kStatName);
}

}  // namespace

int CurrencyBalance::Balance() {
    const Stat* stat = BalanceStat();
    if (stat == nullptr) {
        return 0;
    }
    try {
        return stat->GetStatValue().GetValue<std::int32_t>();
    } catch (const Framework::Stats::StatTypeMismatch&) {
        engine::Log::Error("{} does not hold a number", kStatName);
        return 0;
    }
}

bool CurrencyBalance::CanSpend(int cost) {
    const Stat* stat = BalanceStat();
    return stat != nullptr && cost >= 0 && stat->CanSpendCurrency(cost);
}

CurrencyBalance::SpendResult CurrencyBalance::Spend(int cost) {
    if (cost < 0) {
        engine::Log::Error("Refusing to spend a negative amount ({}) of currency", cost);
        return SpendResult::InvalidCost;
    }
    Stat* stat = BalanceStat();
    if (stat == nullptr) {
        engine::Log::Error("No {} to spend {} from", kStatName, cost);
        return SpendResult::NoBalance;
    }
    return stat->TrySpendCurrency(cost) ? SpendResult::Spent : SpendResult::NotEnough;
}

}  // namespace Kestrow::Pelloran::Economy
