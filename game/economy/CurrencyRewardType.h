#pragma once

#include "game/economy/RewardType.h"

namespace Kestrow::Pelloran::Economy {

// Currency: the announcement alone pays it, since the "TotalCurrency" stat grows on the
// reward event; the kind has nothing of its own to do.
class CurrencyRewardType : public RewardType {
  public:
    CurrencyRewardType() : RewardType("Currency") {}

    std::string_view GetRewardType() const override { return "Currency"; }
    TypeFlags Flags() const override { return AllowRanges; }
};

}  // namespace Kestrow::Pelloran::Economy
