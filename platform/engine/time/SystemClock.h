#pragma once

#include <chrono>

#include "platform/engine/time/Clock.h"

namespace engine {

// Real time from the monotonic system clock, counted from the clock's creation.
class SystemClock final : public Clock {
  public:
    SystemClock();
    double Now() const override;

  private:
    std::chrono::steady_clock::time_point start_;
};

}  // namespace engine
