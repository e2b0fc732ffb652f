#pragma once

namespace engine {

// Where the engine reads real time from: the system's steady clock in the game, a manual
// clock in tests so that a test steps exact frames.
class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary start; never goes backwards.
    virtual double Now() const = 0;
};

}  // namespace engine
