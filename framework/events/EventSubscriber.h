#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventArgs.h"
#include "platform/engine/Component.h"

namespace Kestrow::Framework::Events {

// Turns a bus event into a designer-wired reaction: when it starts it subscribes to
// `eventName`, and each notification runs the `onEvent` callbacks in order, whatever the
// arguments (callbacks added meanwhile wait for the next one). When destroyed it
// unsubscribes, if the bus instance still exists.
class EventSubscriber final : public engine::Component {
  public:
    void Start() override;
    void OnDestroy() override;

    void OnEvent(const void* sender, const GameEventArgs& args);

    // Designer fields.
    std::string eventName;
    std::vector<std::function<void()>> onEvent;

  private:
    EventSubscription subscription;
};

}  // namespace Kestrow::Framework::Events
