#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "game/economy/PriceItem.h"

namespace Kestrow::Pelloran::Economy {

// Every price list the scenes registered, asked by id. Lists are shared read-only designer
// assets, so the registry keeps them alive for as long as it may be asked. Main thread only.
class PriceManager {
  public:
    PriceManager() = delete;

    // The list only grows: registering the same list twice keeps both entries, and the
    // first registered answers first.
    static void AddPriceItem(std::shared_ptr<const PriceItem> item);
    // The price of the first entry with id `priceID` among the lists named `collectionID`
    // (among all lists when none is given), in registration order; 0 when nothing matches,
    // which callers read as a price of nothing.
    static int GetPrice(std::string_view priceID,
                        std::optional<std::string_view> collectionID = std::nullopt);

    static const std::vector<std::shared_ptr<const PriceItem>>& PriceItems() { return priceItems; }
    // Forgets every list, so that no test sees another's.
    static void ResetForTests() { priceItems.clear(); }

  private:
    static inline std::vector<std::shared_ptr<const PriceItem>> priceItems;
};

}  // namespace Kestrow::Pelloran::Economy
