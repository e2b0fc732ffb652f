#include <algorithm>
#include <array>
#include <cmath>

#include "tools/sfxgen/Instruments.h"
#include "tools/sfxgen/Mixer.h"
#include "tools/sfxgen/Noise.h"
#include "tools/sfxgen/Oscillator.h"
#include "tools/sfxgen/Recipes.h"
#include "tools/sfxgen/Strike.h"
#include "tools/sfxgen/SvFilter.h"

namespace sfxgen::recipe {

namespace {
constexpr ReverbSettings kSmallRoom{.decay = 0.35, .damping = 0.5, .preDelay = 0.008};
constexpr ReverbSettings kHall{.decay = 1.1, .damping = 0.35, .preDelay = 0.015};

// One landing's wood: a low body that drops in pitch as it settles, and two resonances of the
// plank struck by a short burst of noise.
struct Wood {
    double bodyFromHz;
    double bodyToHz;
    double resonanceHz[2];
    std::uint64_t seed;
};
constexpr std::array<Wood, 2> kLandings = {{
    {.bodyFromHz = 165.0, .bodyToHz = 88.0, .resonanceHz = {410.0, 960.0}, .seed = 11},
    {.bodyFromHz = 150.0, .bodyToHz = 80.0, .resonanceHz = {455.0, 1080.0}, .seed = 23},
}};

Signal Knock(const Wood& wood, double length) {
    constexpr double kBurst = 0.003;
    constexpr double kRingQ = 9.0;
    Noise noise(wood.seed);
    SvFilter first;
    SvFilter second;
    const Strike ring{.attack = 0.0005, .decay = 0.018, .length = length};
    return Render(length, [&](double t) {
        const double excite = t < kBurst ? noise.Next() * (1.0 - t / kBurst) : 0.0;
        const double wood1 = first.Process(excite, wood.resonanceHz[0], kRingQ).band;
        const double wood2 = second.Process(excite, wood.resonanceHz[1], kRingQ).band;
        return ring.Level(t) * (wood1 + 0.6 * wood2);
    });
}
}  // namespace

Clip CharacterJump() {
    // Air rushing past as the character springs up: noise whose band rises with it.
    constexpr double kLength = 0.25;
    Mixer mix(kLength, 1);
    mix.Add(instrument::Whoosh(3, Sweep{.from = 380.0, .to = 2600.0, .seconds = kLength}, kLength,
                               1.3, 0.05));
    // A lower, breathier layer under it gives the whoosh body without making it louder.
    mix.Add(instrument::Whoosh(5, Sweep{.from = 220.0, .to = 1200.0, .seconds = kLength}, kLength,
                               0.7, 0.07),
            0.0, 0.6);
    mix.AddReverb(kSmallRoom, 0.15);
    return mix.Finish(0.85 * kEffectPeak);
}

Clip NearMiss() {
    // Something rushing past close by: a bright band of air that swoops down as it goes, with
    // a quick rise and a long tail, shorter and higher than the jump's own whoosh so the two
    // never blur into one.
    constexpr double kLength = 0.22;
    Mixer mix(kLength, 1);
    mix.Add(instrument::Whoosh(11,
                               Sweep{.from = 4200.0, .to = 900.0, .seconds = kLength, .ease = 0.5},
                               kLength, 2.2, 0.02));
    mix.Add(instrument::Whoosh(13, Sweep{.from = 1800.0, .to = 500.0, .seconds = kLength}, kLength,
                               1.0, 0.03),
            0.0, 0.5);
    mix.AddReverb(kSmallRoom, 0.12);
    return mix.Finish(0.6 * kEffectPeak);
}

Clip CharacterHop() {
    // The character's own little "hup" as it springs: a voiced tone that lifts in pitch,
    // shaped by two vowel formants, short and quiet enough to sit on top of the whoosh.
    constexpr double kLength = 0.12;
    constexpr double kFormantQ = 4.0;
    constexpr double kFormantHz[2] = {620.0, 1150.0};
    const Sweep lift{.from = 240.0, .to = 400.0, .seconds = 0.05, .ease = 0.6};
    Oscillator voice(Waveform::Saw);
    SvFilter first;
    SvFilter second;
    const Strike env{.attack = 0.006, .decay = 0.035, .length = kLength};
    const Signal hup = Render(kLength, [&](double t) {
        const double source = voice.Next(lift.At(t));
        const double vowel = first.Process(source, kFormantHz[0], kFormantQ).band +
                             0.5 * second.Process(source, kFormantHz[1], kFormantQ).band;
        return env.Level(t) * vowel;
    });
    Mixer mix(kLength, 1);
    mix.Add(hup);
    mix.AddReverb(kSmallRoom, 0.08);
    return mix.Finish(kLayerPeak);
}

Clip CharacterLand(int variant) {
    // Soft shoes on a wooden bar: the thud's weight is low, its wood in two short rings.
    constexpr double kLength = 0.15;
    const Wood& wood = kLandings[static_cast<std::size_t>(std::clamp(variant, 1, 2) - 1)];
    Mixer mix(kLength, 1);
    mix.Add(instrument::Kick(kLength, wood.bodyFromHz, wood.bodyToHz));
    mix.Add(Knock(wood, kLength), 0.0, 0.5);
    mix.AddReverb(kSmallRoom, 0.1);
    return mix.Finish(kEffectPeak);
}

Clip CharacterDeath() {
    // A cartoon "bonk": a knock, then a round tone that falls two octaves with a wobble.
    constexpr double kLength = 0.6;
    constexpr double kFromHz = 560.0;
    constexpr double kToHz = 140.0;
    constexpr double kWobbleHz = 9.0;
    constexpr double kWobbleDepth = 0.03;
    const Sweep fall{.from = kFromHz, .to = kToHz, .seconds = 0.5, .ease = 0.8};
    Oscillator tone(Waveform::Triangle);
    Oscillator sub(Waveform::Sine);
    const Strike env{.attack = 0.004, .decay = 0.22, .length = kLength};
    const Signal bonk = Render(kLength, [&](double t) {
        const double hz = fall.At(t) * (1.0 + kWobbleDepth * std::sin(kTwoPi * kWobbleHz * t));
        return env.Level(t) * (0.7 * tone.Next(hz) + 0.5 * sub.Next(0.5 * hz));
    });
    Mixer mix(kLength, 1);
    mix.Add(bonk);
    mix.Add(instrument::Kick(0.2, 220.0, 70.0), 0.0, 0.7);
    mix.Add(Knock(kLandings[0], 0.12), 0.0, 0.4);
    mix.AddReverb(kSmallRoom, 0.12);
    return mix.Finish(kEffectPeak);
}

Clip CharacterUnlocking() {
    // A drum roll that speeds up under a rising run of bells, then a burst of sparkle.
    constexpr double kLength = 1.5;
    constexpr double kRollEnd = 1.15;
    constexpr double kSlowGap = 0.11;
    constexpr double kFastGap = 0.035;
    // A major pentatonic from C6, climbing as the roll tightens.
    constexpr std::array<double, 5> kScale = {0.0, 2.0, 4.0, 7.0, 9.0};
    constexpr double kBaseNote = 72.0;
    Mixer mix(kLength, 1);
    std::uint64_t seed = 101;
    int step = 0;
    for (double t = 0.0; t < kRollEnd; ++step) {
        const double progress = t / kRollEnd;
        const double swell = 0.35 + 0.65 * progress;
        mix.Add(instrument::Snare(seed++, 0.12), t, 0.45 * swell);
        if (step % 2 == 0) {
            const auto degree = static_cast<std::size_t>(step / 2);
            const std::size_t octave = degree / kScale.size();
            const double note =
                kBaseNote + 12.0 * static_cast<double>(octave) + kScale[degree % kScale.size()];
            mix.Add(instrument::Bell(NoteHz(note - 12.0), 0.3, 0.09, 3.0, 0.8), t, 0.3 * swell);
        }
        t += kSlowGap + (kFastGap - kSlowGap) * progress;
    }
    for (const double note : {72.0, 76.0, 79.0, 84.0}) {
        mix.Add(instrument::Bell(NoteHz(note), kLength - kRollEnd, 0.12), kRollEnd, 0.3);
    }
    mix.Add(instrument::Kick(0.3, 180.0, 60.0), kRollEnd, 0.8);
    mix.Add(instrument::Shimmer(107, kLength - kRollEnd, 24, 3000.0, 7000.0), kRollEnd, 0.35);
    mix.AddReverb(kHall, 0.25);
    return mix.Finish(kEffectPeak);
}

}  // namespace sfxgen::recipe
