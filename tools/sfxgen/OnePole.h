#pragma once

namespace sfxgen {

// A one-pole smoothing filter (6 dB per octave): gentle tone shaping, and the slow high-pass
// that keeps the clips free of DC.
class OnePole {
  public:
    double Lowpass(double x, double cutoffHz);
    double Highpass(double x, double cutoffHz) { return x - Lowpass(x, cutoffHz); }

  private:
    double state_ = 0.0;
    // The coefficient for the last cutoff asked for: most callers hold one cutoff throughout.
    double cutoffHz_ = -1.0;
    double coefficient_ = 0.0;
};

}  // namespace sfxgen
