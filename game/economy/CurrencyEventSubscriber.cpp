/*
 * Relays one bus event to the scene's handlers. Start subscribes under the name in
 * `currencyEvent`, each arrival stores its first int and passes it on, and OnDestroy ends the
 * subscription.
 */
#include "game/economy/CurrencyEventSubscriber.h"

#include <optional>

#include "platform/engine/Log.h"

namespace Kestrow::Pelloran::Economy {

using Framework::Events::EventSubscription;
using Framework::Events::GameEventArgs;
using Framework::Events::NotifyEvent;

void CurrencyEventSubscriber::Start() {
    subscription = EventSubscription::Subscribe(
        currencyEvent, NotifyEvent::Bind<&CurrencyEventSubscriber::OnCurrencyEvent>(*this));
}

// The subscription unsubscribes itself only if the bus still exists.
void CurrencyEventSubscriber::OnDestroy() {
    subscription.Reset();
}

void CurrencyEventSubscriber::OnCurrencyEvent(const void* /*sender*/, const GameEventArgs& args) {
    const std::optional<int> amount = args.GetInt(0);
    if (!amount) {
        engine::Log::Error("CurrencyEventSubscriber: {} came without an int amount", currencyEvent);
        return;
    }
    // Stored before the loop, so a handler that reads the field finds the new amount.
    currencyAmount = *amount;
    for (const auto& handler : onCurrencyEvent) {
        // An empty slot is skipped, since calling it would throw.
        if (handler) {
            handler(currencyAmount);
        }
    }
}

}  // namespace Kestrow::Pelloran::Economy
