/*
 * Ties a bus registration to an object's lifetime. The two factories register the handler first,
 * then return an object that records the name, the handler and which of the bus's two lists it
 * went into. Reset, which the destructor and move assignment also use, reads that record to choose
 * the matching unsubscribe call.
 */
#include "framework/events/EventSubscription.h"

#include <utility>

#include "framework/events/GameEventManager.h"

namespace Kestrow::Framework::Events {

EventSubscription::EventSubscription(std::string_view name, const NotifyEvent& notifyEvent,
                                     Kind subscriptionKind)
    : eventName(name), handler(notifyEvent), kind(subscriptionKind) {}

EventSubscription::~EventSubscription() {
    Reset();
}

// Leaving the source at None turns its destructor into a no-op; otherwise both objects would
// unsubscribe the same handler.
EventSubscription::EventSubscription(EventSubscription&& other) noexcept
    : eventName(std::move(other.eventName)),
      handler(other.handler),
      kind(std::exchange(other.kind, Kind::None)) {}

EventSubscription& EventSubscription::operator=(EventSubscription&& other) noexcept {
    if (this != &other) {
        // The registration held so far must end before its name and handler are overwritten, since
        // Reset needs both to find it.
        Reset();
        eventName = std::move(other.eventName);
        handler = other.handler;
        kind = std::exchange(other.kind, Kind::None);
    }
    return *this;
}

EventSubscription EventSubscription::Subscribe(std::string_view name,
                                               const NotifyEvent& notifyEvent) {
    GameEventManager::Instance().Subscribe(name, notifyEvent);
    return EventSubscription(name, notifyEvent, Kind::Plain);
}

EventSubscription EventSubscription::SubscribeWithPriority(std::string_view name,
                                                           const NotifyEvent& notifyEvent,
                                                           std::int32_t priority) {
    GameEventManager::Instance().SubscribeWithPriority(name, notifyEvent, priority);
    return EventSubscription(name, notifyEvent, Kind::Priority);
}

void EventSubscription::Reset() {
    // The kind is cleared before the bus is called, so a repeated or nested Reset returns early
    // and removes nothing twice.
    const Kind held = std::exchange(kind, Kind::None);
    if (held == Kind::None || !GameEventManager::InstanceExists()) {
        return;
    }
    GameEventManager& bus = GameEventManager::Instance();
    if (held == Kind::Plain) {
        bus.Unsubscribe(eventName, handler);
    } else {
        bus.UnsubscribeWithPriority(eventName, handler);
    }
}

}  // namespace Kestrow::Framework::Events
