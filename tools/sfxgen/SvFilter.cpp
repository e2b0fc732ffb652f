/*
 * Advances two stored states by one sample and takes the low, band and high outputs from the same
 * solution.
 */
#include "tools/sfxgen/SvFilter.h"

#include <algorithm>
#include <cmath>

#include "tools/sfxgen/Signal.h"

namespace sfxgen {

namespace {
// Cutoffs beyond this fraction of the sample rate warp towards Nyquist and lose meaning.
constexpr double kMaxCutoffFraction = 0.45;
constexpr double kMinCutoffHz = 5.0;
constexpr double kMinResonance = 0.1;
}  // namespace

FilterOutputs SvFilter::Process(double x, double cutoffHz, double resonance) {
    // The ceiling is 0.45 * 48000 = 21600 Hz, short of the 24000 Hz where the tangent below blows
    // up.
    const double hz = std::clamp(cutoffHz, kMinCutoffHz, kMaxCutoffFraction * kSampleRate);
    if (hz != cutoffHz_) {
        cutoffHz_ = hz;
        warped_ = std::tan(kTwoPi * 0.5 * hz * kSamplePeriod);
    }
    const double g = warped_;
    const double k = 1.0 / std::max(resonance, kMinResonance);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - low_;
    const double v1 = a1 * band_ + a2 * v3;
    const double v2 = low_ + a2 * band_ + a3 * v3;
    // Each state is reflected about the output just solved, so v1 and v2 must both be computed
    // before either changes.
    band_ = 2.0 * v1 - band_;
    low_ = 2.0 * v2 - low_;
    return FilterOutputs{.low = v2, .band = v1, .high = x - k * v1 - v2};
}

}  // namespace sfxgen
