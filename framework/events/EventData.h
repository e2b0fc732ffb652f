#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

namespace Kestrow::Framework::Events {

// A designer asset: the event names offered to designers where a field holds an event
// name. Read-only at run time.
class EventData {
  public:
    EventData() = default;
    explicit EventData(std::vector<std::string> names) : eventNames(std::move(names)) {}

    // Empty when none were set.
    std::span<const std::string> GetEventNames() const { return eventNames; }

  private:
    std::vector<std::string> eventNames;
};

}  // namespace Kestrow::Framework::Events
