/*
 * These passes work in place on a signal or clip and are meant to be chained: remove the offset,
 * scale the peak to 1, limit, then scale to the final level. The limiter's knee is absolute, so it
 * depends on the scaling before it.
 */
#include "tools/sfxgen/Mastering.h"

#include <algorithm>
#include <cmath>

#include "tools/sfxgen/OnePole.h"

namespace sfxgen {

namespace {
// Below the lowest bass note any clip plays (about 40 Hz), and slow enough not to thin it.
constexpr double kDcCutoffHz = 12.0;
}  // namespace

void RemoveDc(Signal& signal, Edge edge) {
    OnePole filter;
    // This pass discards its output and only settles the filter, so the loop's first sample is
    // filtered as if it followed the last.
    if (edge == Edge::Loop) {
        for (const double x : signal) {
            filter.Highpass(x, kDcCutoffHz);
        }
    }
    for (double& x : signal) {
        x = filter.Highpass(x, kDcCutoffHz);
    }
}

void SoftLimit(Signal& signal, double knee) {
    const double room = 1.0 - knee;
    if (room <= 0.0) {
        return;
    }
    for (double& x : signal) {
        const double over = std::fabs(x) - knee;
        if (over > 0.0) {
            // The curve leaves the knee at slope 1 and never passes full scale. With a knee of
            // 0.8, an input of 1.0 becomes 0.8 + 0.2 * tanh(1), about 0.952.
            x = std::copysign(knee + room * std::tanh(over / room), x);
        }
    }
}

void FadeEdges(Signal& signal, double fadeIn, double fadeOut) {
    const std::size_t frames = signal.size();
    // A zero fade gives a count of zero, so its loop and division are skipped. On a short signal
    // the two fades may overlap and multiply.
    const std::size_t in = std::min(frames, FramesFor(fadeIn));
    const std::size_t out = std::min(frames, FramesFor(fadeOut));
    for (std::size_t i = 0; i < in; ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(in);
        signal[i] *= 0.5 - 0.5 * std::cos(kTwoPi * 0.5 * u);
    }
    for (std::size_t i = 0; i < out; ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(out);
        signal[frames - 1 - i] *= 0.5 - 0.5 * std::cos(kTwoPi * 0.5 * u);
    }
}

double Peak(const Clip& clip) {
    double peak = 0.0;
    for (const Signal& channel : clip.channels) {
        for (const double x : channel) {
            peak = std::max(peak, std::fabs(x));
        }
    }
    return peak;
}

void Normalise(Clip& clip, double peak) {
    const double current = Peak(clip);
    if (current <= 0.0) {
        return;
    }
    const double gain = peak / current;
    for (Signal& channel : clip.channels) {
        for (double& x : channel) {
            x *= gain;
        }
    }
}

}  // namespace sfxgen
