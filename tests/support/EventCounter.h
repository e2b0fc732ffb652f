#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventArgs.h"

namespace testsupport {

// Counts one bus event while it lives. An event raised only through a priority chain
// ("OnGameEnd") reaches no plain subscriber, so give such a counter its place in the chain;
// with `handOn` it passes the chain on to the next link, as a link that only looks should.
class EventCounter {
  public:
    explicit EventCounter(std::string_view eventName,
                          std::optional<std::int32_t> chainPriority = std::nullopt,
                          bool handOn = false);

    int count() const { return count_; }
    void Hear(const void* sender, const Kestrow::Framework::Events::GameEventArgs& args);

  private:
    std::string eventName_;
    bool handOn_;
    int count_ = 0;
    Kestrow::Framework::Events::EventSubscription subscription_;
};

}  // namespace testsupport
