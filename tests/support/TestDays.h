#pragma once

#include <chrono>

namespace testsupport {

// Noon of a day counted from a fixed first day: noon keeps a day's instants on the same
// local date whatever the machine's zone.
inline std::chrono::system_clock::time_point Noon(int daysFromStart) {
    using namespace std::chrono_literals;
    return std::chrono::sys_days{std::chrono::year{2026} / 3 / 1} + 12h +
           std::chrono::days{daysFromStart};
}

}  // namespace testsupport
