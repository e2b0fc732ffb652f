/*
 * Subscribes to one named event, either plainly or at a place in its priority chain, and counts
 * each call that arrives until the subscription goes.
 */
#include "tests/support/EventCounter.h"

#include "framework/events/GameEventManager.h"
#include "framework/events/NotifyEvent.h"

namespace testsupport {

// Handing on needs a place in the chain: `handOn` without a priority is stored as false, so a
// plain subscriber never raises the event again.
EventCounter::EventCounter(std::string_view eventName, std::optional<std::int32_t> chainPriority,
                           bool handOn)
    : eventName_(eventName), handOn_(handOn && chainPriority.has_value()) {
    using Kestrow::Framework::Events::EventSubscription;
    const auto hear = Kestrow::Framework::Events::NotifyEvent::Bind<&EventCounter::Hear>(*this);
    // Tests whether a priority was given, not its value, so 0 still joins the chain.
    subscription_ = chainPriority
                        ? EventSubscription::SubscribeWithPriority(eventName, hear, *chainPriority)
                        : EventSubscription::Subscribe(eventName, hear);
}

void EventCounter::Hear(const void* /*sender*/,
                        const Kestrow::Framework::Events::GameEventArgs& args) {
    // Counted before handing on, so links further down already see the new count.
    ++count_;
    if (handOn_) {
        Kestrow::Framework::Events::GameEventManager::Instance().NotifyWithPriority(eventName_,
                                                                                    args, false);
    }
}

}  // namespace testsupport
