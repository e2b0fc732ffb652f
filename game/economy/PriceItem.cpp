/*
 * Finds a price by walking the entries in order; its 0 for an unknown id looks the same as an
 * entry priced at 0.
 */
#include "game/economy/PriceItem.h"

namespace Kestrow::Pelloran::Economy {

int PriceItem::GetPrice(std::string_view identifier) const {
    for (const PriceObject& entry : PriceCollection) {
        if (entry.id == identifier) {
            return entry.price;
        }
    }
    return 0;
}

}  // namespace Kestrow::Pelloran::Economy
