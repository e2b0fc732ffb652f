/*
 * Each voice sets up its oscillators, filters and envelopes as locals, and the lambda it hands to
 * Render computes one sample at time `t` from them. Oscillators and filters carry state from one
 * call to the next, so each must be advanced once per sample, in time order. Envelopes and sweeps
 * are instead read by time. Shimmer is the exception: it has no lambda of its own and sums short
 * Bell notes into a buffer.
 */
#include "tools/sfxgen/Instruments.h"

#include <algorithm>
#include <cmath>

#include "tools/sfxgen/Adsr.h"
#include "tools/sfxgen/FmVoice.h"
#include "tools/sfxgen/Noise.h"
#include "tools/sfxgen/OnePole.h"
#include "tools/sfxgen/Strike.h"
#include "tools/sfxgen/SvFilter.h"

namespace sfxgen::instrument {

namespace {
// A Q just under flat: filters that colour without ringing.
constexpr double kSmoothQ = 0.6;
// How far a pad's second voice is detuned, as a frequency ratio (about 7 cents): slow beating
// that makes a held chord breathe.
constexpr double kPadDetune = 1.004;
// The pad's filter sits this many times above its pitch: warm, not dull.
constexpr double kPadBrightness = 4.0;
// Brass: the filter opens from this multiple of the pitch to the next over the swell.
constexpr double kBrassClosed = 1.5;
constexpr double kBrassOpen = 7.0;
// In seconds, and the same for every note, however long it is held.
constexpr double kBrassSwell = 0.06;
// A grain of shimmer: a few milliseconds of sine, long enough to have a pitch.
constexpr double kGrainLength = 0.035;
constexpr double kGrainDecay = 0.01;
}  // namespace

Signal Pluck(double hz, double length, Waveform wave, double brightness, double decay) {
    Oscillator osc(wave);
    SvFilter filter;
    const Strike env{.attack = 0.003, .decay = decay, .length = length};
    return Render(length, [&](double t) {
        // The cutoff starts at `brightness` times the pitch and sinks towards the pitch itself,
        // never below it. With hz 440, brightness 3 and decay 0.1 it starts at 1320 Hz and is near
        // 764 Hz after 0.06 s.
        const double cutoff = hz * (1.0 + (brightness - 1.0) * std::exp(-t / (0.6 * decay)));
        return env.Level(t) * filter.Process(osc.Next(hz), cutoff, kSmoothQ).low;
    });
}

Signal Bell(double hz, double length, double decay, double ratio, double index) {
    // The modulation fades with a quarter of the note's decay, so the clang goes well before the
    // note does: a decay of 0.12 s gives 0.03 s here.
    FmVoice voice(ratio, index, 0.25 * decay);
    const Strike env{.attack = 0.002, .decay = decay, .length = length};
    return Render(length, [&](double t) { return env.Level(t) * voice.Next(hz); });
}

Signal Pad(double hz, double gate, double attack, double release) {
    Oscillator first(Waveform::Triangle);
    Oscillator second(Waveform::Triangle, 0.37);
    OnePole tone;
    const Adsr env{.attack = attack, .decay = 0.0, .sustain = 1.0, .release = release};
    // The envelope sets the length, not `gate`, because the release sounds after the gate ends.
    return Render(env.Length(gate), [&](double t) {
        // Halving the sum keeps two full-scale triangles within -1..1. The beat rate grows with
        // pitch: at 250 Hz the second voice runs at 251 Hz, one beat a second.
        const double mix = 0.5 * (first.Next(hz) + second.Next(hz * kPadDetune));
        return env.Level(t, gate) * tone.Lowpass(mix, hz * kPadBrightness);
    });
}

Signal Brass(double hz, double gate, double release) {
    Oscillator saw(Waveform::Saw);
    Oscillator body(Waveform::Triangle);
    SvFilter filter;
    const Adsr env{.attack = 0.02, .decay = 0.15, .sustain = 0.75, .release = release};
    const Sweep open{.from = kBrassClosed, .to = kBrassOpen, .seconds = kBrassSwell};
    return Render(env.Length(gate), [&](double t) {
        const double x = 0.7 * saw.Next(hz) + 0.3 * body.Next(hz);
        // The filter follows loudness as well as the opening sweep. With the sweep at 7, the
        // sustain level of 0.75 puts the cutoff at 6.3 times the pitch, and it closes towards 4.2
        // times as the release reaches silence.
        const double cutoff = hz * open.At(t) * (0.6 + 0.4 * env.Level(t, gate));
        return env.Level(t, gate) * filter.Process(x, cutoff, kSmoothQ).low;
    });
}

Signal Blip(const Sweep& pitch, double length, Waveform wave, double attack) {
    Oscillator osc(wave);
    OnePole tone;
    return Render(length, [&](double t) {
        const double rise = std::min(1.0, t / attack);
        const double left = 1.0 - t / length;
        const double hz = pitch.At(t);
        // The squared fade is down to a quarter halfway through and reaches zero at `length`. The
        // low-pass tracks the glide at six times the pitch, so the tone colour stays even as the
        // note moves.
        return rise * left * left * tone.Lowpass(osc.Next(hz), 6.0 * hz);
    });
}

Signal Whoosh(std::uint64_t seed, const Sweep& cutoff, double length, double resonance,
              double attack) {
    Noise noise(seed);
    SvFilter filter;
    return Render(length, [&](double t) {
        // Half a cosine cycle lifts the level from 0 to 1 with no corner at either end. The test
        // on `attack` also means a zero attack never divides by zero.
        const double rise = t < attack ? 0.5 - 0.5 * std::cos(kTwoPi * 0.5 * t / attack) : 1.0;
        // The clamp holds the fall at 1 during the attack, so only the rise shapes that part.
        // `attack` must be shorter than `length`. With 0.05 and 0.25 s, the level at 0.15 s is 0.5
        // squared, or 0.25.
        const double fallProgress = std::clamp((t - attack) / (length - attack), 0.0, 1.0);
        const double fall = (1.0 - fallProgress) * (1.0 - fallProgress);
        return rise * fall * filter.Process(noise.Next(), cutoff.At(t), resonance).band;
    });
}

Signal Kick(double length, double fromHz, double toHz) {
    Oscillator osc(Waveform::Sine);
    // The drop takes 60 ms whatever the length; only the body's decay scales with it, so a longer
    // kick rings on at `toHz`.
    const Sweep pitch{.from = fromHz, .to = toHz, .seconds = 0.06};
    const Strike body{.attack = 0.002, .decay = 0.3 * length, .length = length};
    // The click has its own fixed, much faster envelope, so the hit sounds equally sharp on short
    // and long kicks.
    const Strike click{.attack = 0.001, .decay = 0.004, .length = 0.03};
    Oscillator clickTone(Waveform::Triangle);
    return Render(length, [&](double t) {
        return body.Level(t) * osc.Next(pitch.At(t)) +
               0.15 * click.Level(t) * clickTone.Next(4.0 * fromHz);
    });
}

Signal Snare(std::uint64_t seed, double length) {
    constexpr double kBodyHz = 190.0;
    constexpr double kWiresHz = 3200.0;
    Noise noise(seed);
    SvFilter wires;
    Oscillator body(Waveform::Triangle);
    const Strike bodyEnv{.attack = 0.001, .decay = 0.03, .length = length};
    // The wires decay at half the speed of the body, so the noise is what remains of the hit. Both
    // decays are fixed; `length` only bounds them.
    const Strike wireEnv{.attack = 0.001, .decay = 0.06, .length = length};
    return Render(length, [&](double t) {
        return 0.6 * bodyEnv.Level(t) * body.Next(kBodyHz) +
               wireEnv.Level(t) * wires.Process(noise.Next(), kWiresHz, 0.8).band;
    });
}

Signal Hat(std::uint64_t seed, double length) {
    constexpr double kHatHz = 8000.0;
    Noise noise(seed);
    SvFilter filter;
    OnePole soften;
    const Strike env{.attack = 0.0008, .decay = 0.015, .length = length};
    return Render(length, [&](double t) {
        // The high-pass here and the 12 kHz low-pass after it leave a band of noise without the
        // harshest top.
        const double x = filter.Process(noise.Next(), kHatHz, kSmoothQ).high;
        return env.Level(t) * soften.Lowpass(x, 12000.0);
    });
}

Signal Shimmer(std::uint64_t seed, double length, int grains, double lowHz, double highHz) {
    // One generator supplies each grain's start, pitch, level and ratio in that order. Adding,
    // removing or reordering a draw changes the grains that follow for the same seed.
    Noise chance(seed);
    Signal out(FramesFor(length), 0.0);
    for (int g = 0; g < grains; ++g) {
        // Starts are kept early enough for a whole grain to fit; if `length` is shorter than a
        // grain, they all start at zero.
        const double start = chance.NextUnit() * std::max(0.0, length - kGrainLength);
        // The draw is spread evenly over musical intervals, not Hz: a draw of 0.5 between 3000 and
        // 7000 gives about 4583 Hz, not 5000.
        const double hz = lowHz * std::pow(highHz / lowHz, chance.NextUnit());
        const double level = (0.5 + 0.5 * chance.NextUnit()) * (1.0 - start / length);
        // The varying ratio gives each grain a slightly different colour. The modulation dies with
        // a 2.5 ms time constant, so a grain soon settles close to a plain sine.
        const Signal grain = Bell(hz, kGrainLength, kGrainDecay, 2.0 + chance.NextUnit(), 0.5);
        const std::size_t offset = FramesFor(start);
        for (std::size_t i = 0; i < grain.size() && offset + i < out.size(); ++i) {
            out[offset + i] += level * grain[i];
        }
    }
    return out;
}

}  // namespace sfxgen::instrument
