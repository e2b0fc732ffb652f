/*
 * Moves a hand-driven clock forward by finite steps of zero or more; a refused step leaves the
 * time unchanged.
 */
#include "platform/engine/time/ManualClock.h"

#include <cmath>

#include "platform/engine/Log.h"

namespace engine {

void ManualClock::Advance(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0) {
        Log::Warning("ManualClock: ignored a step of {} s; real time never runs back", seconds);
        return;
    }
    now_ += seconds;
}

}  // namespace engine
