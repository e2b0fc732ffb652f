#include "framework/events/EventSubscriber.h"

#include "framework/events/NotifyEvent.h"

namespace Kestrow::Framework::Events {

void EventSubscriber::Start() {
    subscription = EventSubscription::Subscribe(
        eventName, NotifyEvent::Bind<&EventSubscriber::OnEvent>(*this));
}

void EventSubscriber::OnDestroy() { subscription.Reset(); }

void EventSubscriber::OnEvent(const void*, const GameEventArgs&) {
    // By index: a callback may add callbacks to the list or clear it.
    for (std::size_t i = 0; i < onEvent.size(); ++i) {
        const std::function<void()> callback = onEvent[i];
        if (callback) {
            callback();
        }
    }
}

}  // namespace Kestrow::Framework::Events
