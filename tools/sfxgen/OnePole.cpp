/*
 * Moves a running state towards the input by a fraction set by the cutoff, recomputed only when
 * that cutoff changes.
 */
#include "tools/sfxgen/OnePole.h"

#include <cmath>

#include "tools/sfxgen/Signal.h"

namespace sfxgen {

double OnePole::Lowpass(double x, double cutoffHz) {
    if (cutoffHz != cutoffHz_) {
        cutoffHz_ = cutoffHz;
        coefficient_ = 1.0 - std::exp(-kTwoPi * cutoffHz * kSamplePeriod);
    }
    state_ += coefficient_ * (x - state_);
    return state_;
}

}  // namespace sfxgen
