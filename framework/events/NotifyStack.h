#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "framework/events/NotifyEvent.h"

namespace Kestrow::Framework::Events {

// Calls a list of handlers as it was when the call began. The list is copied onto a
// stack shared by every notification of one bus: a handler that subscribes or
// unsubscribes changes only the next notification, and a nested notification pushes
// its own copy above the outer one and pops it when done, so the outer copy is never
// overwritten. Once the stack has grown to the deepest nesting seen, a notification
// does not allocate.
class NotifyStack {
  public:
    // Handlers that a notification can expect to find room for without growing.
    static constexpr std::size_t kReservedHandlers = 256;

    NotifyStack();

    // Calls every handler in `handlers`, in order, with no sender and `args`. A handler
    // that throws ends the call there; the exception reaches the caller and the stack is
    // popped on the way out.
    void CallAll(std::span<const NotifyEvent> handlers, const GameEventArgs& args);

    // Handlers copied and not yet popped: non-zero only during a notification.
    std::size_t Depth() const { return handlers.size(); }

  private:
    std::vector<NotifyEvent> handlers;
};

}  // namespace Kestrow::Framework::Events
