#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/events/NotifyEvent.h"

namespace Kestrow::Framework::Events {

// A subscription to the bus instance that ends itself: when it is reset, reassigned or
// destroyed, it unsubscribes its handler, provided the bus instance still exists (so that
// tearing the scene down at exit does not bring a new bus to life). A component keeps
// its subscriptions as members and cannot leak one:
//
//     EventSubscription onJump = EventSubscription::Subscribe(
//         EventNames::OnJump, NotifyEvent::Bind<&JumpCounter::OnJump>(*this));
//
// Move-only; a moved-from subscription holds nothing.
class EventSubscription {
  public:
    EventSubscription() = default;
    ~EventSubscription();
    EventSubscription(EventSubscription&& other) noexcept;
    EventSubscription& operator=(EventSubscription&& other) noexcept;
    EventSubscription(const EventSubscription&) = delete;
    EventSubscription& operator=(const EventSubscription&) = delete;

    // A plain subscription (GameEventManager::Subscribe).
    [[nodiscard]] static EventSubscription Subscribe(std::string_view eventName,
                                                     const NotifyEvent& handler);
    // A place in the priority chain (GameEventManager::SubscribeWithPriority).
    [[nodiscard]] static EventSubscription SubscribeWithPriority(std::string_view eventName,
                                                                 const NotifyEvent& handler,
                                                                 std::int32_t priority);

    // Unsubscribes now, if still subscribed; afterwards the subscription holds nothing.
    void Reset();

    bool IsActive() const { return kind != Kind::None; }
    std::string_view EventName() const { return eventName; }
    const NotifyEvent& Handler() const { return handler; }

  private:
    enum class Kind : std::uint8_t { None, Plain, Priority };

    EventSubscription(std::string_view eventName, const NotifyEvent& handler, Kind kind);

    std::string eventName;
    NotifyEvent handler;
    Kind kind = Kind::None;
};

}  // namespace Kestrow::Framework::Events
