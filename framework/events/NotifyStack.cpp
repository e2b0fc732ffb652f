/*
 * Delivers each notification from its own slice of one shared vector: with three outer handlers, a
 * nested call for two uses slots 3 and 4.
 */
#include "framework/events/NotifyStack.h"

namespace Kestrow::Framework::Events {

NotifyStack::NotifyStack() {
    handlers.reserve(kReservedHandlers);
}

void NotifyStack::CallAll(std::span<const NotifyEvent> toCall, const GameEventArgs& args) {
    const std::size_t base = handlers.size();
    handlers.insert(handlers.end(), toCall.begin(), toCall.end());
    const std::size_t end = handlers.size();

    struct PopOnExit {
        std::vector<NotifyEvent>& stack;
        std::size_t base;
        ~PopOnExit() { stack.resize(base); }
    } pop{handlers, base};

    // Indexed, not iterated: a nested notification may grow (and move) the stack.
    for (std::size_t i = base; i < end; ++i) {
        // Copied out because growth during the call would leave a reference into the vector
        // dangling.
        const NotifyEvent handler = handlers[i];
        handler(nullptr, args);
    }
}

}  // namespace Kestrow::Framework::Events
