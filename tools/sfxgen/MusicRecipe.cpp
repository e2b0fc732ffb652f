#include <array>
#include <cmath>
#include <future>
#include <span>

#include "tools/sfxgen/Adsr.h"
#include "tools/sfxgen/Instruments.h"
#include "tools/sfxgen/Mastering.h"
#include "tools/sfxgen/Mixer.h"
#include "tools/sfxgen/Recipes.h"
#include "tools/sfxgen/SvFilter.h"

namespace sfxgen::recipe {

namespace {
// 120 beats a minute in 4/4: a bar is two seconds and the looped body is eight bars. The intro
// is a breath and a two-beat pick-up, which puts bar one exactly at the loop start.
constexpr double kBeat = 0.5;
constexpr double kBar = 4.0 * kBeat;
constexpr int kBars = 8;
constexpr double kBodySeconds = kBars * kBar;
constexpr double kPickup = kMusicLoopStart - 2.0 * kBeat;
// The intro's last moments blend into the body's end, so the first pass into bar one is as
// smooth as every later pass through the loop point.
constexpr double kJoin = 0.03;

constexpr ReverbSettings kRoom{.decay = 1.2, .damping = 0.4, .preDelay = 0.015};
constexpr double kWet = 0.16;

// A note: MIDI note, start and length in beats.
struct Note {
    double note;
    double beat;
    double beats;
};

// One chord a bar: I V vi IV, I V IV V. The last bar's V leads back to the first bar's I.
struct Chord {
    double root;
    std::array<double, 3> tones;
};
constexpr std::array<Chord, kBars> kChords = {{
    {48.0, {60.0, 64.0, 67.0}},
    {43.0, {59.0, 62.0, 67.0}},
    {45.0, {60.0, 64.0, 69.0}},
    {41.0, {60.0, 65.0, 69.0}},
    {48.0, {60.0, 64.0, 67.0}},
    {43.0, {59.0, 62.0, 67.0}},
    {41.0, {60.0, 65.0, 69.0}},
    {43.0, {59.0, 62.0, 67.0}},
}};

// The bass bounces through each bar in eighths between root, octave and fifth: tones of every
// chord in the progression, so it never rubs against the tune.
constexpr std::array<double, 8> kBassSteps = {0.0, 12.0, 7.0, 12.0, 0.0, 12.0, 7.0, 12.0};

// The tune, beats counted from bar one.
constexpr std::array<Note, 41> kMelody = {{
    {76, 0, 1},      {79, 1, 0.5},    {76, 1.5, 0.5},  {72, 2, 1},      {74, 3, 1},
    {74, 4, 1.5},    {71, 5.5, 0.5},  {67, 6, 1},      {71, 7, 0.5},    {74, 7.5, 0.5},
    {72, 8, 1},      {76, 9, 0.5},    {81, 9.5, 1.5},  {79, 11, 1},     {77, 12, 1},
    {76, 13, 0.5},   {72, 13.5, 0.5}, {69, 14, 1.5},   {76, 16, 0.5},   {79, 16.5, 0.5},
    {84, 17, 1},     {83, 18, 0.5},   {79, 18.5, 0.5}, {76, 19, 1},     {74, 20, 1},
    {79, 21, 1},     {83, 22, 1},     {81, 23, 0.5},   {79, 23.5, 0.5}, {81, 24, 1},
    {77, 25, 0.5},   {81, 25.5, 0.5}, {84, 26, 1.5},   {81, 27.5, 0.5}, {79, 28, 1},
    {77, 29, 0.5},   {76, 29.5, 0.5}, {74, 30, 1},     {71, 31, 0.5},   {74, 31.5, 0.5},
    {72, 15.5, 0.5},
}};

// The pick-up into bar one, beats counted from the start of the pick-up.
constexpr std::array<Note, 4> kPickupMelody = {{
    {67, 0, 0.4},
    {69, 0.5, 0.4},
    {71, 1, 0.4},
    {74, 1.5, 0.36},
}};

double Seconds(double beats) {
    return beats * kBeat;
}

// The lead: a soft square with a touch of triangle, and a vibrato that arrives late.
Signal Lead(double hz, double gate) {
    constexpr double kVibratoHz = 5.5;
    constexpr double kVibratoDepth = 0.004;
    constexpr double kVibratoDelay = 0.2;
    Oscillator square(Waveform::Square);
    Oscillator triangle(Waveform::Triangle);
    SvFilter filter;
    const Adsr env{.attack = 0.012, .decay = 0.12, .sustain = 0.6, .release = 0.07};
    return Render(env.Length(gate), [&](double t) {
        const double depth = t > kVibratoDelay ? kVibratoDepth : 0.0;
        const double pitch = hz * (1.0 + depth * std::sin(kTwoPi * kVibratoHz * t));
        const double x = 0.45 * square.Next(pitch) + 0.55 * triangle.Next(pitch);
        return env.Level(t, gate) * filter.Process(x, 5.0 * hz, 0.7).low;
    });
}

void AddLead(Mixer& mix, std::span<const Note> notes, double offset) {
    constexpr double kLegato = 0.85;
    for (const Note& n : notes) {
        mix.Add(Lead(NoteHz(n.note), kLegato * Seconds(n.beats)), offset + Seconds(n.beat), 0.28,
                0.12);
    }
}

void AddBar(Mixer& mix, int bar) {
    const Chord& chord = kChords[static_cast<std::size_t>(bar)];
    const double start = kBar * bar;
    for (std::size_t i = 0; i < kBassSteps.size(); ++i) {
        const double at = start + Seconds(0.5 * static_cast<double>(i));
        const double hz = NoteHz(chord.root + kBassSteps[i]);
        mix.Add(instrument::Pluck(hz, 0.24, Waveform::Triangle, 3.0, 0.14), at, 0.5);
        mix.Add(instrument::Pluck(hz, 0.2, Waveform::Saw, 2.0, 0.08), at, 0.12);
    }
    for (int beat = 0; beat < 4; ++beat) {
        const double at = start + Seconds(beat + 0.5);
        const double pan = beat % 2 == 0 ? -0.35 : 0.35;
        for (const double tone : chord.tones) {
            mix.Add(instrument::Pluck(NoteHz(tone), 0.22, Waveform::Triangle, 4.0, 0.09), at, 0.16,
                    pan);
        }
    }
    for (const double tone : chord.tones) {
        mix.Add(instrument::Pad(NoteHz(tone - 12.0), kBar - 0.2, 0.25, 0.4), start, 0.07, -0.2);
    }
}

void AddDrums(Mixer& mix, int bar) {
    const double start = kBar * bar;
    const auto seed = 1000 + 16 * static_cast<std::uint64_t>(bar);
    for (const double beat : {0.0, 2.0}) {
        mix.Add(instrument::Kick(0.3, 150.0, 50.0), start + Seconds(beat), 0.55);
    }
    if (bar % 2 == 1) {
        mix.Add(instrument::Kick(0.3, 150.0, 50.0), start + Seconds(2.5), 0.4);
    }
    for (const double beat : {1.0, 3.0}) {
        mix.Add(instrument::Snare(seed + static_cast<std::uint64_t>(beat), 0.16),
                start + Seconds(beat), 0.2, -0.1);
    }
    for (int eighth = 0; eighth < 8; ++eighth) {
        const double level = eighth % 2 == 1 ? 0.1 : 0.06;
        mix.Add(instrument::Hat(seed + 4 + static_cast<std::uint64_t>(eighth), 0.06),
                start + Seconds(0.5 * eighth), level, 0.35);
    }
}

Mixer Intro() {
    Mixer intro(kMusicLoopStart, 2);
    AddLead(intro, kPickupMelody, kPickup);
    for (int eighth = 0; eighth < 4; ++eighth) {
        const double at = kPickup + Seconds(0.5 * eighth);
        const double swell = 0.4 + 0.2 * eighth;
        intro.Add(instrument::Hat(900 + static_cast<std::uint64_t>(eighth), 0.06), at, 0.08, 0.35);
        if (eighth >= 2) {
            intro.Add(instrument::Snare(910 + static_cast<std::uint64_t>(eighth), 0.12), at,
                      0.22 * swell, -0.1);
        }
    }
    intro.Add(instrument::Pluck(NoteHz(43.0), 0.9, Waveform::Triangle, 2.5, 0.3), kPickup, 0.4);
    intro.AddReverb(kRoom, kWet);
    return intro;
}

// The band plays in three sections, each rendered on its own thread and summed in the room.
Mixer Body() {
    const auto section = [](void (*play)(Mixer&)) {
        return std::async(std::launch::async, [play] {
            Mixer part(kBodySeconds, 2, Edge::Loop);
            play(part);
            return part;
        });
    };
    auto lead = section([](Mixer& mix) { AddLead(mix, kMelody, 0.0); });
    auto band = section([](Mixer& mix) {
        for (int bar = 0; bar < kBars; ++bar) {
            AddBar(mix, bar);
        }
    });
    auto drums = section([](Mixer& mix) {
        for (int bar = 0; bar < kBars; ++bar) {
            AddDrums(mix, bar);
        }
    });
    Mixer body(kBodySeconds, 2, Edge::Loop);
    body.Add(lead.get());
    body.Add(band.get());
    body.Add(drums.get());
    body.AddReverb(kRoom, kWet);
    return body;
}

// The intro, then the body; the intro's tail crossfades into the body's end, which is what
// the body's start continues from.
Clip Join(Clip intro, Clip body) {
    const std::size_t join = FramesFor(kJoin);
    const std::size_t introFrames = intro.frames();
    const std::size_t bodyFrames = body.frames();
    Clip song;
    for (std::size_t c = 0; c < intro.channels.size(); ++c) {
        Signal& head = intro.channels[c];
        const Signal& loop = body.channels[c];
        for (std::size_t i = 0; i < join; ++i) {
            const double u = static_cast<double>(i + 1) / static_cast<double>(join);
            const double w = 0.5 - 0.5 * std::cos(kTwoPi * 0.5 * u);
            const std::size_t at = introFrames - join + i;
            head[at] = (1.0 - w) * head[at] + w * loop[bodyFrames - join + i];
        }
        Signal channel = head;
        channel.insert(channel.end(), loop.begin(), loop.end());
        song.channels.push_back(std::move(channel));
    }
    return song;
}
}  // namespace

Clip Music() {
    constexpr double kFadeIn = 0.005;
    Clip intro = Intro().mix();
    Clip body = Body().mix();
    for (Signal& channel : intro.channels) {
        RemoveDc(channel, Edge::OneShot);
        FadeEdges(channel, kFadeIn, 0.0);
    }
    for (Signal& channel : body.channels) {
        RemoveDc(channel, Edge::Loop);
    }
    Clip song = Join(std::move(intro), std::move(body));
    Normalise(song, 1.0);
    for (Signal& channel : song.channels) {
        SoftLimit(channel, Mixer::kLimiterKnee);
    }
    Normalise(song, kMusicPeak);
    return song;
}

}  // namespace sfxgen::recipe
