#include "framework/events/EventSubscriber.h"

#include <cstddef>

#include "framework/events/NotifyEvent.h"

namespace Kestrow::Framework::Events {

void EventSubscriber::Start() {
    subscription = EventSubscription::Subscribe(
        eventName, NotifyEvent::Bind<&EventSubscriber::OnEvent>(*this));
}

void EventSubscriber::OnDestroy() {
    subscription.Reset();
}

void EventSubscriber::OnEvent(const void*, const GameEventArgs&) {
    // The callbacks present when the event arrived, as the bus does with its handlers: a
    // callback may add to the list (for the next event) or clear it. Each runs from a copy
    // so that it survives a change to the list while it runs.
    const std::size_t count = onEvent.size();
    for (std::size_t i = 0; i < count && i < onEvent.size(); ++i) {
        const std::function<void()> callback = onEvent[i];
        if (callback) {
            callback();
        }
    }
}

}  // namespace Kestrow::Framework::Events
