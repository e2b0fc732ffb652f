#pragma once

#include "platform/engine/time/Clock.h"

namespace engine {

// A clock that moves only when told: tests advance it by exact amounts between frames.
class ManualClock final : public Clock {
  public:
    explicit ManualClock(double start = 0.0) : now_(start) {}

    double Now() const override { return now_; }
    // Negative or non-finite steps are ignored with a log line: real time never runs back.
    void Advance(double seconds);

  private:
    double now_;
};

}  // namespace engine
