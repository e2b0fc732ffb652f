#pragma once

#include <string_view>

#include "platform/engine/Component.h"

namespace Kestrow::Framework::Events {

// For trying event wiring by hand: Trigger notifies an event with the one argument
// kTriggerValue. It does nothing on its own.
class TestEventTrigger final : public engine::Component {
  public:
    static constexpr int kTriggerValue = 20;

    void Trigger(std::string_view eventName);
};

}  // namespace Kestrow::Framework::Events
