#pragma once

namespace sfxgen {

// Two-operator FM: a sine carrier whose phase is pushed by a sine modulator at `ratio` times
// its frequency. The modulation depth starts at `index` and dies away with time constant
// `indexDecay` seconds, so the tone opens bright and settles towards a pure sine, as a struck
// bell or glass does. A non-integer ratio gives the inharmonic partials that read as "bell".
class FmVoice {
  public:
    FmVoice(double ratio, double index, double indexDecay)
        : ratio_(ratio), index_(index), indexDecay_(indexDecay) {}

    // The next sample for a carrier at `hz`, within -1..1.
    double Next(double hz);

  private:
    double ratio_;
    double index_;
    double indexDecay_;
    double carrierPhase_ = 0.0;
    double modulatorPhase_ = 0.0;
    double elapsed_ = 0.0;
};

}  // namespace sfxgen
