#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/economy/PriceObject.h"

namespace Kestrow::Pelloran::Economy {

// A named designer price list: what revives, challenge skips or character unlocks cost.
class PriceItem {
  public:
    // The price of the first entry with that id; 0 (a price of nothing) when none has it.
    int GetPrice(std::string_view identifier) const;

    // Designer fields.
    std::string CollectionName;
    std::vector<PriceObject> PriceCollection;
};

}  // namespace Kestrow::Pelloran::Economy
