#pragma once

#include <cstdint>

#include "tools/sfxgen/Oscillator.h"
#include "tools/sfxgen/Signal.h"
#include "tools/sfxgen/Sweep.h"

namespace sfxgen::instrument {

// The voices the recipes play, each rendered dry and mono at unit-ish level; the recipes set
// their levels in a Mixer. Lengths are seconds from the start of the note to its silence.

// A plucked or mallet note: `wave` through a low-pass that opens to `brightness` times the
// pitch at the attack and closes as the note rings (`decay`, seconds).
Signal Pluck(double hz, double length, Waveform wave, double brightness, double decay);

// A struck bell or glass: FM with a non-integer ratio, bright at first, purer as it rings.
Signal Bell(double hz, double length, double decay, double ratio = 3.5, double index = 1.2);

// A held note that swells in and out: two slightly detuned triangles, softly filtered.
// `gate` is how long it is held before its release.
Signal Pad(double hz, double gate, double attack, double release);

// A brass-like note: a saw whose filter swells open, as a player's breath does.
Signal Brass(double hz, double gate, double release);

// A tone gliding along `pitch` (Hz) with a short attack and a curved fade out.
Signal Blip(const Sweep& pitch, double length, Waveform wave, double attack = 0.004);

// Noise through a band-pass sweeping along `cutoff` (Hz); `resonance` is the band's Q.
// Shaped by a rise over `attack` seconds and a squared fall to the end.
Signal Whoosh(std::uint64_t seed, const Sweep& cutoff, double length, double resonance,
              double attack);

// A soft bass drum: a sine dropping from `fromHz` to `toHz` with a rounded click on top.
Signal Kick(double length, double fromHz, double toHz);

// A soft snare: a short tuned body and a band of noise for the wires.
Signal Snare(std::uint64_t seed, double length);

// A closed hi-hat: high-passed noise, very short.
Signal Hat(std::uint64_t seed, double length);

// Short, bright specks of sound: tiny high sine grains at random moments and pitches over
// `length` seconds, fading overall; `grains` of them.
Signal Shimmer(std::uint64_t seed, double length, int grains, double lowHz, double highHz);

}  // namespace sfxgen::instrument
