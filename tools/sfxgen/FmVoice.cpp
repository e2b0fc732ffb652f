/*
 * Each sample is read from the current phases before they advance, so a fresh voice starts at
 * zero; phases count cycles and are wrapped to 0..1 to keep precision on long notes.
 */
#include "tools/sfxgen/FmVoice.h"

#include <cmath>

#include "tools/sfxgen/Signal.h"

namespace sfxgen {

double FmVoice::Next(double hz) {
    const double depth = index_ * std::exp(-elapsed_ / indexDecay_);
    const double value =
        std::sin(kTwoPi * carrierPhase_ + depth * std::sin(kTwoPi * modulatorPhase_));
    carrierPhase_ += hz * kSamplePeriod;
    carrierPhase_ -= std::floor(carrierPhase_);
    modulatorPhase_ += ratio_ * hz * kSamplePeriod;
    modulatorPhase_ -= std::floor(modulatorPhase_);
    elapsed_ += kSamplePeriod;
    return value;
}

}  // namespace sfxgen
