/*
 * Reports elapsed seconds as a double from steady_clock, which changes to the system time do not
 * move.
 */
#include "platform/engine/time/SystemClock.h"

namespace engine {

SystemClock::SystemClock() : start_(std::chrono::steady_clock::now()) {}

double SystemClock::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

}  // namespace engine
