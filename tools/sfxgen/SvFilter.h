#pragma once

namespace sfxgen {

// The three outputs of one state-variable filter step.
struct FilterOutputs {
    double low = 0.0;
    double band = 0.0;
    double high = 0.0;
};

// A two-pole state-variable filter in trapezoidal form: it stays stable and free of zipper
// noise while its cutoff and resonance sweep every sample, which the whooshes rely on.
// `resonance` is Q: 0.5 is smooth, 0.707 flat, several is a ringing peak. The band output
// passes the cutoff frequency at Q times its level; the low and high outputs at unity.
class SvFilter {
  public:
    FilterOutputs Process(double x, double cutoffHz, double resonance);

  private:
    double low_ = 0.0;
    double band_ = 0.0;
    // The warped cutoff for the last cutoff asked for, which held filters ask for every time.
    double cutoffHz_ = -1.0;
    double warped_ = 0.0;
};

}  // namespace sfxgen
