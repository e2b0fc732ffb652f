#pragma once

#include <span>
#include <string>
#include <vector>

namespace Kestrow::Framework::Events {

// Offers the design tools a module's own event names for a field marked with
// EventAttribute. No run-time behaviour.
struct ModuleEventAttribute {
    std::vector<std::string> eventNames;

    std::span<const std::string> EventNames() const { return eventNames; }
};

}  // namespace Kestrow::Framework::Events
