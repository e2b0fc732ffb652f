#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventArgs.h"
#include "platform/engine/Component.h"

namespace Kestrow::Pelloran::Economy {

// The designer-wired handlers of one int, called in their order.
using CurrencyIntEvent = std::vector<std::function<void(int)>>;

// Hands the amount of a currency event to handlers wired in the scene, so that a label or
// an effect can follow the currency without knowing the bus.
class CurrencyEventSubscriber : public engine::Component {
  public:
    void Start() override;
    void OnDestroy() override;

    // Designer fields.
    std::string currencyEvent;
    CurrencyIntEvent onCurrencyEvent;
    // The last amount received.
    int currencyAmount = 0;

  private:
    // An event without an int first is the raiser's error: logged, and no handler runs.
    void OnCurrencyEvent(const void* sender, const Framework::Events::GameEventArgs& args);

    Framework::Events::EventSubscription subscription;
};

}  // namespace Kestrow::Pelloran::Economy
