#pragma once

namespace sfxgen {

// Attack, decay, sustain, release, in seconds (sustain is a level, 0..1). The attack rises on
// a half cosine, so even a short one starts without a click; decay and release fall on a
// squared curve, which the ear hears as an even fade.
struct Adsr {
    double attack = 0.005;
    double decay = 0.0;
    double sustain = 1.0;
    double release = 0.05;

    // The level `t` seconds after the note starts, for a note held `gate` seconds.
    double Level(double t, double gate) const;
    // Seconds from the start of a note held `gate` seconds to its silence.
    double Length(double gate) const { return gate + release; }

  private:
    double HeldLevel(double t) const;
};

}  // namespace sfxgen
