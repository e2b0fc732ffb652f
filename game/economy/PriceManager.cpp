/*
 * Keeps one static registry of price lists, appended to by AddPriceItem and searched from the
 * front by GetPrice.
 */
#include "game/economy/PriceManager.h"

#include <utility>

#include "platform/engine/Log.h"

namespace Kestrow::Pelloran::Economy {

void PriceManager::AddPriceItem(std::shared_ptr<const PriceItem> item) {
    // Null is kept out here because GetPrice dereferences each list unchecked.
    if (!item) {
        engine::Log::Error("PriceManager: no price list to register");
        return;
    }
    priceItems.push_back(std::move(item));
}

int PriceManager::GetPrice(std::string_view priceID, std::optional<std::string_view> collectionID) {
    for (const auto& item : priceItems) {
        if (collectionID && item->CollectionName != *collectionID) {
            continue;
        }
        // A list without the id does not end the search; a later one may still answer.
        for (const PriceObject& entry : item->PriceCollection) {
            if (entry.id == priceID) {
                return entry.price;
            }
        }
    }
    return 0;
}

}  // namespace Kestrow::Pelloran::Economy
