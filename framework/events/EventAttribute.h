#pragma once

#include <string>

namespace Kestrow::Framework::Events {

// Marks a designer field as holding an event name, for the design tools; `defaultValue`
// is the name they suggest. No run-time behaviour.
struct EventAttribute {
    std::string defaultValue;
};

}  // namespace Kestrow::Framework::Events
