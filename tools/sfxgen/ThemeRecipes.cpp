/*
 * Builds each theme's cheer and death clips from a short melody in the theme's own key and
 * instrument. The theme number picks a table entry, whose timbre chooses how a shared note
 * renderer synthesises each note; the notes are then placed on a mixer timeline, given reverb and
 * mastered. The cheer adds a synthetic crowd whose random draws come from a seed based on the
 * theme number, so a rebuild repeats them.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "tools/sfxgen/FmVoice.h"
#include "tools/sfxgen/Instruments.h"
#include "tools/sfxgen/Mixer.h"
#include "tools/sfxgen/Noise.h"
#include "tools/sfxgen/Recipes.h"
#include "tools/sfxgen/Strike.h"
#include "tools/sfxgen/SvFilter.h"

namespace sfxgen::recipe {

namespace {
enum class Timbre { Mallet, Glockenspiel, Chip, Horn, Chime, Harp };

// Each theme's voice: its key (the MIDI note of its tonic, around C5) and its instrument.
struct Theme {
    double tonic;
    Timbre timbre;
};
// Ordered by theme number: theme 1 is the first entry.
constexpr std::array<Theme, 6> kThemes = {{
    {.tonic = 72.0, .timbre = Timbre::Mallet},
    {.tonic = 74.0, .timbre = Timbre::Glockenspiel},
    {.tonic = 75.0, .timbre = Timbre::Chip},
    {.tonic = 65.0, .timbre = Timbre::Horn},
    {.tonic = 67.0, .timbre = Timbre::Chime},
    {.tonic = 69.0, .timbre = Timbre::Harp},
}};

constexpr ReverbSettings kRoom{.decay = 0.9, .damping = 0.35, .preDelay = 0.014};
constexpr double kSmoothQ = 0.6;

// Out-of-range numbers fall back to the nearest theme: 0 gives the first, 9 the sixth. The table
// has static storage, so the reference stays valid.
const Theme& ThemeFor(int theme) {
    return kThemes[static_cast<std::size_t>(std::clamp(theme, 1, 6) - 1)];
}

// One note in the theme's instrument, following `pitch` (Hz), `decay` seconds of ring.
Signal Voice(Timbre timbre, const Sweep& pitch, double length, double decay) {
    const Strike env{
        .attack = timbre == Timbre::Horn ? 0.02 : 0.003, .decay = decay, .length = length};
    // Both bell timbres return here; the filtered oscillator below serves the other four, with
    // Mallet taking the default wave and brightness.
    if (timbre == Timbre::Glockenspiel || timbre == Timbre::Chime) {
        FmVoice bell(timbre == Timbre::Chime ? 3.5 : 2.0, 1.1, 0.25 * decay);
        return Render(length, [&](double t) { return env.Level(t) * bell.Next(pitch.At(t)); });
    }
    Waveform wave = Waveform::Triangle;
    double brightness = 3.0;
    switch (timbre) {
        case Timbre::Chip:
            wave = Waveform::Square;
            brightness = 3.5;
            break;
        case Timbre::Horn:
            wave = Waveform::Saw;
            brightness = 4.0;
            break;
        case Timbre::Harp:
            wave = Waveform::Saw;
            brightness = 6.0;
            break;
        default:
            break;
    }
    // Oscillator and filter carry state from sample to sample, so they live outside the lambda and
    // rely on Render calling it in time order.
    Oscillator osc(wave);
    SvFilter filter;
    return Render(length, [&](double t) {
        const double hz = pitch.At(t);
        // The horn's filter opens over its first 50 ms, while the others start bright and close as
        // they ring. A harp note's cutoff falls from 6 times its pitch towards the pitch itself.
        const double open =
            timbre == Timbre::Horn ? std::min(1.0, t / 0.05) : std::exp(-t / (0.7 * decay));
        const double cutoff = hz * (1.0 + (brightness - 1.0) * open);
        return env.Level(t) * filter.Process(osc.Next(hz), cutoff, kSmoothQ).low;
    });
}

// Equal ends make the sweep constant, so its duration does not matter.
Signal Held(Timbre timbre, double hz, double length, double decay) {
    return Voice(timbre, Sweep{.from = hz, .to = hz}, length, decay);
}

// A small crowd's "yay": a few voices on a vowel moving from "eh" to "ay", each at its own
// pitch and a moment apart, rising as voices do when they cheer.
Signal Yay(std::uint64_t seed, double hz, double length) {
    constexpr int kVoices = 5;
    constexpr double kSpread = 0.06;
    Noise chance(seed);
    Signal out(FramesFor(length), 0.0);
    for (int v = 0; v < kVoices; ++v) {
        // The draws run in a fixed order for each voice: start, pitch, then oscillator phase.
        // Adding or moving one changes the sound of every later draw.
        const double start = 0.03 * chance.NextUnit();
        const double voiceHz = hz * (1.0 + kSpread * chance.Next());
        // A later start shortens the voice, so that the whole crowd ends together at `length`.
        const double voiceLength = length - start;
        const Sweep rise{.from = voiceHz, .to = 1.25 * voiceHz, .seconds = 0.25};
        const Sweep firstFormant{.from = 560.0, .to = 420.0, .seconds = 0.3};
        const Sweep secondFormant{.from = 1800.0, .to = 2300.0, .seconds = 0.3};
        const Strike env{.attack = 0.04, .decay = 0.25, .length = voiceLength};
        Oscillator glottis(Waveform::Saw, chance.NextUnit());
        SvFilter first;
        SvFilter second;
        const Signal voice = Render(voiceLength, [&](double t) {
            // A 5 Hz vibrato, 1% deep, rides on the rise in pitch.
            const double x = glottis.Next(rise.At(t) * (1.0 + 0.01 * std::sin(kTwoPi * 5.0 * t)));
            // The band output peaks at Q, so the formants weigh 5 and 0.5 * 7 = 3.5.
            return env.Level(t) * (first.Process(x, firstFormant.At(t), 5.0).band +
                                   0.5 * second.Process(x, secondFormant.At(t), 7.0).band);
        });
        const std::size_t offset = FramesFor(start);
        // Start and length are rounded to frames separately and can overshoot by one, hence the
        // check against the end of `out`.
        for (std::size_t i = 0; i < voice.size() && offset + i < out.size(); ++i) {
            out[offset + i] += voice[i];
        }
    }
    return out;
}
}  // namespace

Clip ThemeCheer(int theme) {
    // Up the major chord to the octave and a tenth, with the crowd joining on the top note.
    constexpr double kLength = 1.0;
    constexpr std::array<double, 5> kSteps = {0.0, 4.0, 7.0, 12.0, 16.0};
    constexpr double kGap = 0.075;
    const Theme& voice = ThemeFor(theme);
    Mixer mix(kLength, 1);
    for (std::size_t i = 0; i < kSteps.size(); ++i) {
        // Notes start at 0, 0.075, 0.15, 0.225 and 0.3 s, each lasting until the clip's end.
        const double at = kGap * static_cast<double>(i);
        const bool last = i + 1 == kSteps.size();
        mix.Add(
            Held(voice.timbre, NoteHz(voice.tonic + kSteps[i]), kLength - at, last ? 0.3 : 0.12),
            at, last ? 0.45 : 0.35);
    }
    const double top = kGap * static_cast<double>(kSteps.size() - 1);
    mix.Add(Held(voice.timbre, NoteHz(voice.tonic - 12.0), kLength - top, 0.25), top, 0.3);
    // The crowd enters 20 ms ahead of the top note, since its voices start up to 30 ms late and
    // rise slowly; the added length keeps its end at 1 s.
    mix.Add(Yay(500 + static_cast<std::uint64_t>(theme), NoteHz(voice.tonic - 5.0),
                kLength - top + 0.02),
            top - 0.02, 0.05);
    mix.AddReverb(kRoom, 0.2);
    return mix.Finish(kEffectPeak);
}

Clip ThemeDeath(int theme) {
    // Down low in the theme's own key: a minor third falling to the tonic, which then sags.
    constexpr double kLength = 0.7;
    constexpr double kSecond = 0.2;
    const Theme& voice = ThemeFor(theme);
    const double tonicHz = NoteHz(voice.tonic - 24.0);
    Mixer mix(kLength, 1);
    // Three semitones above the low tonic; it overlaps the next note by 50 ms.
    mix.Add(Held(voice.timbre, NoteHz(voice.tonic - 21.0), 0.25, 0.12), 0.0, 0.5);
    // Two semitones down in all, but the ease holds the fall back: halfway through, 0.5 squared is
    // 0.25, only half a semitone.
    const Sweep sag{.from = tonicHz,
                    .to = NoteHz(voice.tonic - 26.0),
                    .seconds = kLength - kSecond,
                    .ease = 2.0};
    mix.Add(Voice(voice.timbre, sag, kLength - kSecond, 0.25), kSecond, 0.6);
    // A steady sine an octave below the tonic stays put while the voice above it sags.
    mix.Add(instrument::Pluck(0.5 * tonicHz, kLength - kSecond, Waveform::Sine, 1.0, 0.2), kSecond,
            0.5);
    mix.AddReverb(kRoom, 0.15);
    return mix.Finish(kEffectPeak);
}

}  // namespace sfxgen::recipe
