#pragma once

#include <memory>

#include "game/economy/PriceItem.h"
#include "platform/engine/Component.h"

namespace Kestrow::Pelloran::Economy {

// Puts a scene's price list in the PriceManager when the scene builds it.
class Price : public engine::Component {
  public:
    void Awake() override;

    // Designer field.
    std::shared_ptr<const PriceItem> priceItem;
};

}  // namespace Kestrow::Pelloran::Economy
