#include "tools/sfxgen/Strike.h"

#include <algorithm>
#include <cmath>

#include "tools/sfxgen/Signal.h"

namespace sfxgen {

namespace {
// The closing fade: long enough to hide the cut, short enough not to shorten the ring.
constexpr double kEndFade = 0.01;
}  // namespace

double Strike::Level(double t) const {
    if (t < 0.0 || t >= length) {
        return 0.0;
    }
    const double rise = t < attack ? 0.5 - 0.5 * std::cos(kTwoPi * 0.5 * t / attack) : 1.0;
    const double fall = std::exp(-std::max(0.0, t - attack) / decay);
    const double close = std::min(1.0, (length - t) / kEndFade);
    return rise * fall * close;
}

}  // namespace sfxgen
