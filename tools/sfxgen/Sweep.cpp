/*
 * Works out the value from the time alone, so calls may come in any order.
 */
#include "tools/sfxgen/Sweep.h"

#include <algorithm>
#include <cmath>

namespace sfxgen {

double Sweep::At(double t) const {
    // A zero or negative duration counts as already finished.
    const double progress = seconds > 0.0 ? std::clamp(t / seconds, 0.0, 1.0) : 1.0;
    const double u = ease == 1.0 ? progress : std::pow(progress, ease);
    if (shape == Shape::Linear) {
        return from + (to - from) * u;
    }
    if (to == from) {
        return from;
    }
    return from * std::pow(to / from, u);
}

}  // namespace sfxgen
