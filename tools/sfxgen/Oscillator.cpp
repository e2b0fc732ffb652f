#include "tools/sfxgen/Oscillator.h"

#include <cmath>

#include "tools/sfxgen/Signal.h"

namespace sfxgen {

namespace {

// The residual of a unit step smoothed over one sample either side of the edge at phase 0;
// `increment` is the phase advanced per sample.
double StepResidual(double phase, double increment) {
    if (phase < increment) {
        const double u = phase / increment;
        return u + u - u * u - 1.0;
    }
    if (phase > 1.0 - increment) {
        const double u = (phase - 1.0) / increment;
        return u * u + u + u + 1.0;
    }
    return 0.0;
}

double Wrap(double phase) {
    return phase - std::floor(phase);
}

}  // namespace

double Oscillator::Next(double hz) {
    const double increment = std::fabs(hz) * kSamplePeriod;
    double value = 0.0;
    switch (wave_) {
        case Waveform::Sine:
            value = std::sin(kTwoPi * phase_);
            break;
        case Waveform::Triangle:
            if (phase_ < 0.25) {
                value = 4.0 * phase_;
            } else if (phase_ < 0.75) {
                value = 2.0 - 4.0 * phase_;
            } else {
                value = 4.0 * phase_ - 4.0;
            }
            break;
        case Waveform::Square:
            value = (phase_ < 0.5 ? 1.0 : -1.0) + StepResidual(phase_, increment) -
                    StepResidual(Wrap(phase_ + 0.5), increment);
            break;
        case Waveform::Saw: {
            // Shifted half a cycle so that it too starts from zero.
            const double shifted = Wrap(phase_ + 0.5);
            value = 2.0 * shifted - 1.0 - StepResidual(shifted, increment);
            break;
        }
    }
    phase_ = Wrap(phase_ + increment);
    return value;
}

}  // namespace sfxgen
