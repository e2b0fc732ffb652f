#include <array>

#include "tools/sfxgen/Instruments.h"
#include "tools/sfxgen/Mixer.h"
#include "tools/sfxgen/Recipes.h"

namespace sfxgen::recipe {

namespace {
constexpr ReverbSettings kBrightRoom{.decay = 0.7, .damping = 0.3, .preDelay = 0.01};
constexpr ReverbSettings kHall{.decay = 1.3, .damping = 0.35, .preDelay = 0.018};

// A coin or glass: FM at a whole-number ratio rings harmonic, like metal struck lightly.
constexpr double kCoinRatio = 2.0;
constexpr double kCoinIndex = 0.8;

// A note of a run: its MIDI note and when it starts, in seconds.
struct Hit {
    double note;
    double at;
};

// The chime at the heart of the perfect landing, shared by its fever variant.
void AddChime(Mixer& mix) {
    const double hz = NoteHz(kPerfectChimeNote);
    // The fundamental carries the pitch; a softer octave and a faint twelfth add sparkle
    // without pushing the tone up into a whistle.
    mix.Add(instrument::Bell(hz, 0.5, 0.17, 3.5, 1.1));
    mix.Add(instrument::Bell(2.0 * hz, 0.35, 0.08, 1.41, 0.6), 0.0, 0.22);
    mix.Add(instrument::Bell(3.0 * hz, 0.2, 0.04, 1.0, 0.3), 0.0, 0.08);
    // The strike itself: a glint high above, gone within a few hundredths of a second.
    mix.Add(instrument::Bell(4.2 * hz, 0.08, 0.012, 1.0, 0.2), 0.0, 0.08);
}

void AddRun(Mixer& mix, const Hit* hits, std::size_t count, double length, double gain) {
    for (std::size_t i = 0; i < count; ++i) {
        mix.Add(
            instrument::Bell(NoteHz(hits[i].note), length, 0.4 * length, kCoinRatio, kCoinIndex),
            hits[i].at, gain);
    }
}
}  // namespace

Clip PerfectJump() {
    Mixer mix(0.5, 1);
    AddChime(mix);
    mix.AddReverb(kBrightRoom, 0.18);
    return mix.Finish(kEffectPeak);
}

Clip PerfectJumpFever() {
    // The same chime over a warm bass two octaves down: fever feels bigger, not sharper.
    constexpr double kLength = 0.6;
    const double bassHz = NoteHz(kPerfectChimeNote - 24.0);
    Mixer mix(kLength, 1);
    AddChime(mix);
    mix.Add(instrument::Pluck(bassHz, kLength, Waveform::Triangle, 3.0, 0.22), 0.0, 0.55);
    mix.Add(instrument::Pluck(0.5 * bassHz, kLength, Waveform::Sine, 1.5, 0.25), 0.0, 0.45);
    mix.AddReverb(kBrightRoom, 0.18);
    return mix.Finish(kEffectPeak);
}

Clip CurrencyGet() {
    // Two quick notes a fourth apart, then a little dust of sparkle.
    constexpr std::array<Hit, 2> kNotes = {{{83.0, 0.0}, {88.0, 0.06}}};
    constexpr double kLength = 0.35;
    Mixer mix(kLength, 1);
    AddRun(mix, kNotes.data(), kNotes.size(), 0.28, 0.5);
    mix.Add(instrument::Shimmer(211, kLength - 0.06, 10, 5000.0, 9000.0), 0.06, 0.25);
    mix.AddReverb(kBrightRoom, 0.15);
    return mix.Finish(kEffectPeak);
}

Clip CurrencyReward() {
    // Coins tumbling upwards through a pentatonic run.
    constexpr std::array<Hit, 6> kNotes = {
        {{79.0, 0.0}, {81.0, 0.045}, {84.0, 0.09}, {86.0, 0.135}, {88.0, 0.18}, {91.0, 0.225}}};
    constexpr double kLength = 0.4;
    Mixer mix(kLength, 1);
    AddRun(mix, kNotes.data(), kNotes.size(), 0.17, 0.4);
    mix.Add(instrument::Shimmer(223, 0.3, 14, 4500.0, 9000.0), 0.08, 0.2);
    mix.AddReverb(kBrightRoom, 0.2);
    return mix.Finish(kEffectPeak);
}

Clip CurrencyRemove() {
    // A dull, falling blip: coins leaving should not sound like a reward.
    constexpr double kLength = 0.35;
    Mixer mix(kLength, 1);
    mix.Add(instrument::Blip(Sweep{.from = 420.0, .to = 170.0, .seconds = 0.25}, kLength,
                             Waveform::Triangle, 0.006));
    mix.Add(instrument::Kick(0.12, 200.0, 90.0), 0.0, 0.4);
    return mix.Finish(0.9 * kEffectPeak);
}

Clip ScoreIndicatorHighscore() {
    // The big one: a brass call up the triad of C, landing on the full chord with a bell.
    constexpr double kLength = 0.9;
    constexpr std::array<Hit, 3> kCall = {{{67.0, 0.0}, {72.0, 0.09}, {76.0, 0.18}}};
    Mixer mix(kLength, 1);
    for (const Hit& hit : kCall) {
        mix.Add(instrument::Brass(NoteHz(hit.note), 0.07, 0.05), hit.at, 0.45);
    }
    for (const double note : {60.0, 67.0, 72.0, 76.0, 79.0}) {
        mix.Add(instrument::Brass(NoteHz(note), 0.33, 0.22), 0.28, 0.3);
    }
    mix.Add(instrument::Bell(NoteHz(96.0), 0.6, 0.2), 0.28, 0.12);
    mix.Add(instrument::Kick(0.25, 160.0, 60.0), 0.28, 0.5);
    mix.AddReverb(kHall, 0.2);
    return mix.Finish(kEffectPeak);
}

Clip ScoreIndicatorAveragePrevious() {
    // A modest nod in D: two mallet notes up a fifth and a soft chord.
    constexpr double kLength = 0.6;
    Mixer mix(kLength, 1);
    mix.Add(instrument::Pluck(NoteHz(74.0), 0.2, Waveform::Triangle, 3.0, 0.1), 0.0, 0.5);
    mix.Add(instrument::Pluck(NoteHz(81.0), 0.2, Waveform::Triangle, 3.0, 0.1), 0.11, 0.5);
    for (const double note : {62.0, 66.0, 69.0, 74.0}) {
        mix.Add(instrument::Pluck(NoteHz(note), 0.38, Waveform::Triangle, 2.5, 0.16), 0.22, 0.3);
    }
    mix.AddReverb(kBrightRoom, 0.2);
    return mix.Finish(kEffectPeak);
}

Clip ScoreIndicatorTodaysBest() {
    // Bells climbing the chord of F over a short warm pad.
    constexpr double kLength = 0.75;
    constexpr std::array<Hit, 4> kClimb = {{{77.0, 0.0}, {81.0, 0.07}, {84.0, 0.14}, {89.0, 0.21}}};
    Mixer mix(kLength, 1);
    for (const Hit& hit : kClimb) {
        mix.Add(instrument::Bell(NoteHz(hit.note), kLength - hit.at, 0.15, 2.0, 1.0), hit.at, 0.35);
    }
    for (const double note : {53.0, 57.0, 60.0}) {
        mix.Add(instrument::Pad(NoteHz(note), 0.35, 0.05, 0.3), 0.05, 0.3);
    }
    mix.AddReverb(kHall, 0.22);
    return mix.Finish(kEffectPeak);
}

Clip LevelCompleted() {
    // Three quick steps up and a ringing chord: done, and well done.
    constexpr double kLength = 0.8;
    constexpr std::array<Hit, 3> kSteps = {{{72.0, 0.0}, {76.0, 0.1}, {79.0, 0.2}}};
    Mixer mix(kLength, 1);
    for (const Hit& hit : kSteps) {
        mix.Add(instrument::Pluck(NoteHz(hit.note), 0.18, Waveform::Square, 3.0, 0.07), hit.at,
                0.35);
    }
    for (const double note : {84.0, 88.0, 91.0}) {
        mix.Add(instrument::Bell(NoteHz(note), 0.48, 0.16, 2.0, 0.9), 0.32, 0.25);
    }
    mix.Add(instrument::Pluck(NoteHz(48.0), 0.45, Waveform::Triangle, 3.0, 0.15), 0.32, 0.5);
    mix.AddReverb(kHall, 0.2);
    return mix.Finish(kEffectPeak);
}

Clip SecondChance() {
    // A suspended chord that never resolves: hope, held. Swells in and out softly, so that it
    // loops as a slow breath.
    constexpr double kLength = 2.0;
    Mixer mix(kLength, 1);
    for (const double note : {62.0, 67.0, 69.0, 74.0}) {
        mix.Add(instrument::Pad(NoteHz(note), 1.35, 0.45, 0.6), 0.0, 0.3);
    }
    mix.Add(instrument::Bell(NoteHz(81.0), 1.2, 0.4, 2.0, 0.5), 0.35, 0.08);
    mix.AddReverb(kHall, 0.3);
    return mix.Finish(0.9 * kEffectPeak, 0.05, 0.05);
}

Clip ChallengeBarIncrease() {
    Mixer mix(0.2, 1);
    mix.Add(instrument::Blip(Sweep{.from = 660.0, .to = 1320.0, .seconds = 0.12}, 0.2,
                             Waveform::Triangle, 0.006));
    return mix.Finish(0.85 * kEffectPeak);
}

Clip ChallengeBarDecrease() {
    Mixer mix(0.2, 1);
    mix.Add(instrument::Blip(Sweep{.from = 880.0, .to = 440.0, .seconds = 0.12}, 0.2,
                             Waveform::Triangle, 0.006));
    return mix.Finish(0.85 * kEffectPeak);
}

Clip ChallengeCompletedTop() {
    // A full brass chord on a drum hit, with bells on top.
    constexpr double kLength = 1.0;
    Mixer mix(kLength, 1);
    for (const double note : {48.0, 60.0, 64.0, 67.0, 72.0}) {
        mix.Add(instrument::Brass(NoteHz(note), 0.55, 0.4), 0.0, 0.28);
    }
    mix.Add(instrument::Bell(NoteHz(84.0), 0.9, 0.25, 2.0, 1.0), 0.02, 0.15);
    mix.Add(instrument::Bell(NoteHz(91.0), 0.8, 0.2, 2.0, 1.0), 0.06, 0.1);
    mix.Add(instrument::Kick(0.35, 170.0, 55.0), 0.0, 0.6);
    mix.Add(instrument::Shimmer(307, 0.7, 12, 4000.0, 8000.0), 0.1, 0.12);
    mix.AddReverb(kHall, 0.25);
    return mix.Finish(kEffectPeak);
}

}  // namespace sfxgen::recipe
