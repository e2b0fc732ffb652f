#include "tools/sfxgen/Reverb.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/sfxgen/Signal.h"

namespace sfxgen {

namespace {
// Comb delays spread between 30 and 45 ms with no common factors, so their echoes never line
// up into a flutter.
constexpr std::array<double, 4> kCombSeconds = {0.02971, 0.03711, 0.04111, 0.04367};
constexpr std::array<double, 2> kAllPassSeconds = {0.00503, 0.00171};
// The right side's extra delay: enough to decorrelate, too little to hear as an echo.
constexpr double kRightStretch = 0.00053;
constexpr double kAllPassGain = 0.5;
// A 60 dB fall, as a power of ten.
constexpr double kSixtyDb = -3.0;
// The combs sum to four times the input level.
constexpr double kCombMix = 0.25;

std::size_t DelayFrames(double seconds) {
    return std::max<std::size_t>(1, FramesFor(seconds));
}
}  // namespace

Reverb::Side Reverb::MakeSide(const ReverbSettings& settings, double stretchSeconds) {
    Side side;
    for (const double seconds : kCombSeconds) {
        const double delay = seconds + stretchSeconds;
        Comb comb;
        comb.line.assign(DelayFrames(delay), 0.0);
        comb.feedback = std::pow(10.0, kSixtyDb * delay / std::max(settings.decay, delay));
        side.combs.push_back(std::move(comb));
    }
    for (const double seconds : kAllPassSeconds) {
        AllPass pass;
        pass.line.assign(DelayFrames(seconds + stretchSeconds * 0.5), 0.0);
        side.allPasses.push_back(std::move(pass));
    }
    return side;
}

Reverb::Reverb(const ReverbSettings& settings)
    : damping_(std::clamp(settings.damping, 0.0, 0.95)),
      preDelayLine_(DelayFrames(settings.preDelay), 0.0),
      left_(MakeSide(settings, 0.0)),
      right_(MakeSide(settings, kRightStretch)) {}

double Reverb::ProcessSide(Side& side, double in) const {
    double sum = 0.0;
    for (Comb& comb : side.combs) {
        const double delayed = comb.line[comb.cursor];
        comb.damped = delayed + damping_ * (comb.damped - delayed);
        comb.line[comb.cursor] = in + comb.feedback * comb.damped;
        comb.cursor = comb.cursor + 1 == comb.line.size() ? 0 : comb.cursor + 1;
        sum += delayed;
    }
    double out = sum * kCombMix;
    for (AllPass& pass : side.allPasses) {
        const double delayed = pass.line[pass.cursor];
        const double fed = out + kAllPassGain * delayed;
        pass.line[pass.cursor] = fed;
        pass.cursor = pass.cursor + 1 == pass.line.size() ? 0 : pass.cursor + 1;
        out = delayed - kAllPassGain * fed;
    }
    return out;
}

StereoSample Reverb::Process(StereoSample in) {
    const double mono = 0.5 * (in.left + in.right);
    const double delayed = preDelayLine_[preDelayCursor_];
    preDelayLine_[preDelayCursor_] = mono;
    preDelayCursor_ = preDelayCursor_ + 1 == preDelayLine_.size() ? 0 : preDelayCursor_ + 1;
    return StereoSample{.left = ProcessSide(left_, delayed), .right = ProcessSide(right_, delayed)};
}

}  // namespace sfxgen
