/*
 * Hands the scene's price list to the static PriceManager on Awake.
 */
#include "game/economy/Price.h"

#include "game/economy/PriceManager.h"

namespace Kestrow::Pelloran::Economy {

void Price::Awake() {
    PriceManager::AddPriceItem(priceItem);
}

}  // namespace Kestrow::Pelloran::Economy
