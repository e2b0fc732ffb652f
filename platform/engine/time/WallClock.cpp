/*
 * Answers the current calendar time from one shared optional instant: while it holds a value that
 * value is returned, otherwise the system clock is read.
 */
#include "platform/engine/time/WallClock.h"

namespace engine {
namespace {

std::optional<std::chrono::system_clock::time_point>& Override() {
    static std::optional<std::chrono::system_clock::time_point> instant;
    return instant;
}

}  // namespace

std::chrono::system_clock::time_point WallClock::Now() {
    const auto& instant = Override();
    return instant ? *instant : std::chrono::system_clock::now();
}

void WallClock::SetForTests(std::optional<std::chrono::system_clock::time_point> instant) {
    Override() = instant;
}

}  // namespace engine
