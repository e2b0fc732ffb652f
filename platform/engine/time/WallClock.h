#pragma once

#include <chrono>
#include <optional>

namespace engine {

// The calendar's time: what a date shown to the player, a daily reset or a saved instant is
// read from. The engine's frame clock (Clock) is steady and counts from the start, so it
// knows no date; this one is the system's, and a test may stand it still at a chosen instant.
// Main thread only.
class WallClock {
  public:
    WallClock() = delete;

    static std::chrono::system_clock::time_point Now();
    // Stands the clock at `instant` until it is given back (none: the system's time again).
    static void SetForTests(std::optional<std::chrono::system_clock::time_point> instant);
};

}  // namespace engine
