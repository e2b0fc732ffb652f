/*
 * Works out an envelope's level from time and gate alone, following HeldLevel until the gate and
 * fading from there.
 */
#include "tools/sfxgen/Adsr.h"

#include <algorithm>
#include <cmath>

#include "tools/sfxgen/Signal.h"

namespace sfxgen {

double Adsr::HeldLevel(double t) const {
    if (t < 0.0) {
        return 0.0;
    }
    // A zero attack skips this branch, as a zero decay does the next, so neither divides by zero.
    if (t < attack) {
        return 0.5 - 0.5 * std::cos(kTwoPi * 0.5 * t / attack);
    }
    const double intoDecay = t - attack;
    if (intoDecay < decay) {
        const double left = 1.0 - intoDecay / decay;
        return sustain + (1.0 - sustain) * left * left;
    }
    return sustain;
}

double Adsr::Level(double t, double gate) const {
    if (t < gate) {
        return HeldLevel(t);
    }
    const double intoRelease = t - gate;
    if (intoRelease >= release) {
        return 0.0;
    }
    const double left = 1.0 - intoRelease / release;
    return HeldLevel(gate) * left * left;
}

}  // namespace sfxgen
