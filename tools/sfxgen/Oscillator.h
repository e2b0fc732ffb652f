#pragma once

namespace sfxgen {

enum class Waveform { Sine, Triangle, Square, Saw };

// A phase-accumulating oscillator. Square and saw are band-limited with polynomial steps at
// their edges, so sweeps up to a few kHz stay free of audible aliasing; the triangle's
// harmonics fall fast enough to need none. Every waveform starts at a zero crossing, rising.
class Oscillator {
  public:
    explicit Oscillator(Waveform wave, double phase = 0.0) : wave_(wave), phase_(phase) {}

    // The next sample at `hz` (which may change every sample), within -1..1.
    double Next(double hz);

  private:
    Waveform wave_;
    // Cycles completed, 0..1.
    double phase_;
};

}  // namespace sfxgen
