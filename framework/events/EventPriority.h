#pragma once

#include <cstdint>

#include "framework/events/NotifyEvent.h"

namespace Kestrow::Framework::Events {

// One subscription to an event's priority chain: lower priorities are called earlier.
class EventPriority {
  public:
    EventPriority(std::int32_t order, Events::NotifyEvent handler)
        : priority(order), notifyEvent(handler) {}

    std::int32_t Priority() const { return priority; }
    const Events::NotifyEvent& NotifyEvent() const { return notifyEvent; }

  private:
    std::int32_t priority;
    Events::NotifyEvent notifyEvent;
};

}  // namespace Kestrow::Framework::Events
