// The synthesiser's building blocks: pitches, envelopes, filters, the mixer and the encoder.

#include <cmath>
#include <span>
#include <vector>

#include <gtest/gtest.h>

#include "tests/tools/sfxgen/WavProbe.h"
#include "tools/sfxgen/Adsr.h"
#include "tools/sfxgen/Mastering.h"
#include "tools/sfxgen/Mixer.h"
#include "tools/sfxgen/Noise.h"
#include "tools/sfxgen/OnePole.h"
#include "tools/sfxgen/Oscillator.h"
#include "tools/sfxgen/Reverb.h"
#include "tools/sfxgen/Signal.h"
#include "tools/sfxgen/Strike.h"
#include "tools/sfxgen/SvFilter.h"
#include "tools/sfxgen/Sweep.h"
#include "tools/sfxgen/WavEncoder.h"

namespace sfxgen {
namespace {

// Counts the steps from below zero to zero or above, one per cycle. A sample of exactly 0 ends
// such a step but cannot start one, so a wave that touches zero is not counted twice. The crossing
// at the very first sample has no predecessor and goes uncounted.
int RisingZeroCrossings(const Signal& x) {
    int count = 0;
    for (std::size_t i = 1; i < x.size(); ++i) {
        if (x[i - 1] < 0.0 && x[i] >= 0.0) {
            ++count;
        }
    }
    return count;
}

// The oscillator lives outside the lambda, so its phase carries on from sample to sample. Render's
// time argument is ignored.
Signal Tone(Waveform wave, double hz, double seconds) {
    Oscillator osc(wave);
    return Render(seconds, [&](double) { return osc.Next(hz); });
}

// --- Oscillators --------------------------------------------------------------------------

TEST(Oscillator, EveryWaveformRunsAtItsPitchWithinFullScale) {
    // All three pitches are whole numbers of hertz and the tone lasts one second, so it holds only
    // whole cycles. A part cycle at the end would push the mean away from zero.
    const Waveform waves[] = {Waveform::Sine, Waveform::Triangle, Waveform::Square, Waveform::Saw};
    for (const Waveform wave : waves) {
        for (const double hz : {110.0, 440.0, 1234.0}) {
            const Signal x = Tone(wave, hz, 1.0);
            // The slack covers the uncounted crossing at the start and one that rounding moves
            // past the end: 440 Hz may count as 439.
            EXPECT_NEAR(RisingZeroCrossings(x), hz, 1.5) << static_cast<int>(wave) << " " << hz;
            // The smoothed edges overshoot a little, never by much.
            EXPECT_LE(probe::Peak(x), 1.1);
            EXPECT_GE(probe::Peak(x), 0.9);
            EXPECT_NEAR(probe::Mean(x), 0.0, 0.01);
            // Even the square and the saw must begin at zero, or each note would open with a
            // click.
            EXPECT_NEAR(x.front(), 0.0, 1e-12);
        }
    }
}

// The share of a tone's power that lies away from its harmonics: aliasing, for a tone whose
// harmonics run past the Nyquist frequency.
double AliasedShare(const Signal& x, double hz) {
    // At 48000 Hz a frame of 8192 gives bins about 5.9 Hz wide.
    constexpr std::size_t kFrame = 8192;
    const std::vector<double> power = probe::PowerSpectrum(x, kFrame);
    const double binHz = static_cast<double>(kSampleRate) / kFrame;
    double aliased = 0.0;
    double total = 0.0;
    // Bin 0 is skipped, so a constant offset counts neither as tone nor as aliasing.
    for (std::size_t k = 1; k < power.size(); ++k) {
        const double f = static_cast<double>(k) * binHz;
        const double harmonic = std::round(f / hz) * hz;
        total += power[k];
        // A Hann window spreads a steady tone over about two bins on either side, so four bins,
        // some 23 Hz, keep a harmonic's own skirt out of the count. For 2950 Hz, the ninth
        // harmonic at 26550 Hz folds back to 21450 Hz, which is 800 Hz from the nearest true
        // harmonic and so counts as aliased.
        if (std::fabs(f - harmonic) > 4.0 * binHz) {
            aliased += power[k];
        }
    }
    return aliased / total;
}

TEST(Oscillator, SquareAndSawKeepAliasingLow) {
    // A high note, where a naive saw would fold a tenth of its power back as noise.
    constexpr double kHz = 2950.0;
    for (const Waveform wave : {Waveform::Square, Waveform::Saw}) {
        EXPECT_LT(AliasedShare(Tone(wave, kHz, 0.5), kHz), 0.01) << static_cast<int>(wave);
    }
}

// The same seed must give the same values bit for bit, so the comparison is exact and both
// generators are drawn once per pass.
TEST(Noise, IsRepeatableBySeedAndEvenlySpread) {
    Noise a(42);
    Noise b(42);
    Noise c(43);
    Signal x(100000);
    bool differs = false;
    for (double& v : x) {
        v = a.Next();
        const double same = b.Next();
        EXPECT_EQ(v, same);
        // The short circuit stops drawing from c at the first difference. Until then c keeps step
        // with a, so values at the same position are compared.
        differs = differs || c.Next() != v;
    }
    EXPECT_TRUE(differs);
    EXPECT_LE(probe::Peak(x), 1.0);
    EXPECT_NEAR(probe::Mean(x), 0.0, 0.01);
    // A uniform spread over -1..1 has a variance of a third.
    EXPECT_NEAR(probe::Rms(x) * probe::Rms(x), 1.0 / 3.0, 0.01);
}

// --- Envelopes and sweeps -----------------------------------------------------------------

TEST(Envelope, AdsrPassesThroughItsStages) {
    // The points sit inside the stages and on their borders. At 1.2 the release is half over,
    // which leaves 0.5 * 0.5 * 0.5 = 0.125. The tolerance is needed at 1.4, where 1.4 - 1.0 can
    // come out just under 0.4 and leave a minute level instead of an exact zero.
    const Adsr env{.attack = 0.1, .decay = 0.2, .sustain = 0.5, .release = 0.4};
    const double gate = 1.0;
    struct Point {
        double t;
        double level;
    };
    const Point points[] = {{-0.1, 0.0}, {0.0, 0.0}, {0.05, 0.5},  {0.1, 1.0}, {0.3, 0.5},
                            {0.8, 0.5},  {1.0, 0.5}, {1.2, 0.125}, {1.4, 0.0}, {2.0, 0.0}};
    for (const Point& p : points) {
        EXPECT_NEAR(env.Level(p.t, gate), p.level, 1e-9) << "t = " << p.t;
    }
    EXPECT_DOUBLE_EQ(env.Length(gate), 1.4);
}

TEST(Envelope, AdsrReleasedEarlyFallsFromWhereItWas) {
    const Adsr env{.attack = 0.2, .decay = 0.0, .sustain = 1.0, .release = 0.1};
    // Let go halfway up the attack: the release starts at half level, not at full.
    EXPECT_NEAR(env.Level(0.1, 0.1), 0.5, 1e-9);
    // Half the release has passed by 0.15, so the squared fall gives 0.5 * 0.25 = 0.125.
    EXPECT_LT(env.Level(0.15, 0.1), 0.5);
    EXPECT_EQ(env.Level(0.2, 0.1), 0.0);
}

TEST(Envelope, StrikeRisesDecaysAndEndsAtItsLength) {
    const Strike env{.attack = 0.01, .decay = 0.1, .length = 0.5};
    EXPECT_EQ(env.Level(0.0), 0.0);
    EXPECT_NEAR(env.Level(0.01), 1.0, 1e-9);
    // One decay time after the peak at 0.01, the level has fallen to 1/e, about 0.37.
    EXPECT_NEAR(env.Level(0.11), std::exp(-1.0), 1e-9);
    // The exponential alone would still stand at exp(-4.9), about 0.007, so this bound also
    // requires a fade towards the end of the length.
    EXPECT_NEAR(env.Level(0.4999), 0.0, 1e-3);
    EXPECT_EQ(env.Level(0.5), 0.0);
}

TEST(Sweep, GlidesBetweenItsEndsByShape) {
    struct Case {
        Sweep sweep;
        double t;
        double expected;
    };
    // The default shape moves by equal ratios: halfway from 100 to 400 is 100 * 4^0.5 = 200, where
    // the linear one gives 250. An ease of 2 squares the progress first, so 0.5 becomes 0.25 and
    // the result is 100 * 4^0.25, about 141. Times outside the sweep hold the nearer end, and a
    // sweep of no length is already at its target.
    const Case cases[] = {
        {{.from = 100.0, .to = 400.0, .seconds = 1.0}, 0.5, 200.0},
        {{.from = 100.0, .to = 400.0, .seconds = 1.0, .shape = Sweep::Shape::Linear}, 0.5, 250.0},
        {{.from = 100.0, .to = 400.0, .seconds = 1.0}, -1.0, 100.0},
        {{.from = 100.0, .to = 400.0, .seconds = 1.0}, 3.0, 400.0},
        {{.from = 800.0, .to = 200.0, .seconds = 2.0}, 1.0, 400.0},
        {{.from = 100.0, .to = 400.0, .seconds = 1.0, .ease = 2.0}, 0.5, 100.0 * std::sqrt(2.0)},
        {{.from = 100.0, .to = 400.0, .seconds = 0.0}, 0.0, 400.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.sweep.At(c.t), c.expected, 1e-9)
            << c.sweep.from << " -> " << c.sweep.to << " at " << c.t;
    }
}

TEST(Notes, FollowEqualTemperament) {
    EXPECT_DOUBLE_EQ(NoteHz(69.0), 440.0);
    EXPECT_NEAR(NoteHz(81.0), 880.0, 1e-9);
    EXPECT_NEAR(NoteHz(60.0), 261.6256, 1e-4);
    // A negative length must give no frames, not wrap round to a huge unsigned count.
    EXPECT_EQ(FramesFor(-1.0), 0U);
    // The product 1.084 * 48000 may land a hair below 52032 in binary, where plain truncation
    // would lose a frame.
    EXPECT_EQ(FramesFor(1.084), 52032U);
}

// --- Filters ------------------------------------------------------------------------------

// The level a steady sine comes out at, after the filter has settled.
template <class Filter>
double GainAt(double hz, Filter&& filter) {
    // The sine has a peak of 1, so the output's peak is the gain itself. Only the second half
    // second-quarter, 12000 frames, is measured, past the ringing at the start.
    Oscillator osc(Waveform::Sine);
    const Signal out = Render(0.5, [&](double) { return filter(osc.Next(hz)); });
    return probe::Peak(std::span(out).last(out.size() / 2));
}

TEST(Filter, StateVariableShapesAroundItsCutoff) {
    constexpr double kCutoff = 1000.0;
    struct Case {
        double hz;
        double minLow, maxLow;
        double minHigh, maxHigh;
    };
    // Two poles: a tenth of the cutoff passes whole; ten times it is down by 40 dB.
    const Case cases[] = {
        {100.0, 0.98, 1.01, 0.0, 0.02},
        {kCutoff, 0.65, 0.75, 0.65, 0.75},
        {10000.0, 0.0, 0.02, 0.98, 1.01},
    };
    for (const Case& c : cases) {
        // Each run gets a fresh filter, since state left from an earlier tone would leak into the
        // next measurement.
        SvFilter low;
        SvFilter high;
        const double lowGain =
            GainAt(c.hz, [&](double x) { return low.Process(x, kCutoff, 0.707).low; });
        const double highGain =
            GainAt(c.hz, [&](double x) { return high.Process(x, kCutoff, 0.707).high; });
        EXPECT_GE(lowGain, c.minLow) << c.hz;
        EXPECT_LE(lowGain, c.maxLow) << c.hz;
        EXPECT_GE(highGain, c.minHigh) << c.hz;
        EXPECT_LE(highGain, c.maxHigh) << c.hz;
    }
    // The band output peaks at the cutoff, raised by the resonance.
    SvFilter band;
    // At the cutoff the band gain equals the resonance passed in, here 4.
    EXPECT_NEAR(GainAt(kCutoff, [&](double x) { return band.Process(x, kCutoff, 4.0).band; }), 4.0,
                0.05);
}

TEST(Filter, StateVariableStaysStableWhileSweeping) {
    Noise noise(7);
    SvFilter filter;
    // The sweep ends above the Nyquist frequency of 24000 Hz and holds there for the second half
    // of the render, with a strong resonance of 8 throughout.
    const Sweep cutoff{.from = 50.0, .to = 30000.0, .seconds = 0.5};
    const Signal out =
        Render(1.0, [&](double t) { return filter.Process(noise.Next(), cutoff.At(t), 8.0).band; });
    // The peak check alone would miss a NaN: it never compares greater, so Peak passes over it.
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](double v) { return std::isfinite(v); }));
    EXPECT_LT(probe::Peak(out), 4.0);
}

TEST(Filter, OnePoleIsThreeDbDownAtItsCutoff) {
    OnePole filter;
    EXPECT_NEAR(GainAt(500.0, [&](double x) { return filter.Lowpass(x, 500.0); }),
                1.0 / std::sqrt(2.0), 0.03);
}

// --- Room ---------------------------------------------------------------------------------

TEST(Reverb, AnImpulseLeavesADecayingWideTail) {
    const ReverbSettings settings{.decay = 0.5, .damping = 0.3, .preDelay = 0.01};
    Reverb room(settings);
    Signal left;
    Signal right;
    for (std::size_t i = 0; i < FramesFor(1.5); ++i) {
        // A single full-scale sample goes in on the left only. The output must hold the room's
        // sound without the input, or the silence check below would fail at frame 0.
        const StereoSample out = room.Process({.left = i == 0 ? 1.0 : 0.0, .right = 0.0});
        left.push_back(out.left);
        right.push_back(out.right);
    }
    const std::span<const double> l(left);
    // Nothing before the pre-delay: the dry attack stays clean.
    EXPECT_EQ(probe::Peak(l.first(FramesFor(0.009))), 0.0);
    // Two windows of 0.1 s, half a second apart, are compared by RMS because single samples of a
    // tail jump about too much.
    const double early = probe::Rms(l.subspan(FramesFor(0.05), FramesFor(0.1)));
    const double late = probe::Rms(l.subspan(FramesFor(0.55), FramesFor(0.1)));
    // Half a second is the whole decay: some 60 dB down, give or take the room's colour.
    EXPECT_LT(20.0 * std::log10(late / early), -40.0);
    EXPECT_GT(early, 0.0);
    EXPECT_NE(left, right);
}

// --- Mixer and mastering ------------------------------------------------------------------

TEST(Mixer, OneShotsCutWhatRingsPastTheEndAndLoopsWrapIt) {
    // The voice starts at 0.9 s and lasts 0.2 s, so its last 0.1 s falls past the end of the
    // one-second mix. A loop adds that part at the start, giving 0.5 in frame 0, while a one-shot
    // drops it. The length stays at one second either way.
    const Signal voice(FramesFor(0.2), 0.5);
    struct Case {
        Edge edge;
        double atStart;
    };
    for (const Case c : {Case{Edge::OneShot, 0.0}, Case{Edge::Loop, 0.5}}) {
        Mixer mix(1.0, 1, c.edge);
        mix.Add(voice, 0.9);
        EXPECT_EQ(mix.mix().channels[0][0], c.atStart);
        EXPECT_EQ(mix.mix().channels[0][FramesFor(0.95)], 0.5);
        EXPECT_EQ(mix.frames(), FramesFor(1.0));
    }
}

TEST(Mixer, PansAtEqualPower) {
    const Signal voice(10, 1.0);
    struct Case {
        double pan;
        double left;
        double right;
    };
    // The squares of the two gains add up to 2 at each position, so loudness holds while a voice
    // moves. A centred voice keeps its level of 1 on both sides.
    const Case cases[] = {{-1.0, std::sqrt(2.0), 0.0}, {0.0, 1.0, 1.0}, {1.0, 0.0, std::sqrt(2.0)}};
    for (const Case& c : cases) {
        Mixer mix(0.01, 2);
        mix.Add(voice, 0.0, 1.0, c.pan);
        EXPECT_NEAR(mix.mix().channels[0][5], c.left, 1e-9) << c.pan;
        EXPECT_NEAR(mix.mix().channels[1][5], c.right, 1e-9) << c.pan;
    }
}

TEST(Mixer, FinishMastersToThePeakWithSilentEdgesAndNoDc) {
    Mixer mix(0.5, 1);
    Signal lopsided = Tone(Waveform::Square, 220.0, 0.5);
    for (double& v : lopsided) {
        // Pushes the square to about -2 and 4: far over full scale and off centre, so Finish has
        // both a level and an offset to correct.
        v = 3.0 * v + 1.0;
    }
    mix.Add(lopsided);
    const Clip clip = mix.Finish(0.6);
    const Signal& x = clip.channels[0];
    EXPECT_NEAR(probe::Peak(x), 0.6, 1e-12);
    EXPECT_EQ(x.front(), 0.0);
    EXPECT_NEAR(x.back(), 0.0, 1e-3);
    // Only the second half is averaged, which leaves room for the offset to die away after the
    // start.
    EXPECT_NEAR(probe::Mean(std::span(x).subspan(FramesFor(0.25))), 0.0, 0.02);
}

TEST(Mastering, SoftLimitLeavesTheBodyAndBendsThePeaks) {
    // Samples within the 0.8 threshold must come through bit for bit. Those beyond it are squeezed
    // below 1, keep their sign and stay in order, so 2.0 still ends above 0.9.
    Signal x = {0.0, 0.5, -0.79, 0.9, -1.0, 2.0};
    SoftLimit(x, 0.8);
    EXPECT_EQ(x[1], 0.5);
    EXPECT_EQ(x[2], -0.79);
    EXPECT_GT(x[3], 0.8);
    EXPECT_LT(x[3], 0.9);
    EXPECT_LT(x[4], -0.8);
    EXPECT_GT(x[4], -1.0);
    EXPECT_LT(x[5], 1.0);
    EXPECT_GT(x[5], x[3]);
}

TEST(Mastering, RemovingDcFromALoopKeepsItSeamless) {
    // Whole cycles of a tone over an offset: a perfect loop before and after.
    Signal x = Tone(Waveform::Sine, 100.0, 1.0);
    for (double& v : x) {
        v += 0.3;
    }
    RemoveDc(x, Edge::Loop);
    EXPECT_NEAR(probe::Mean(x), 0.0, 0.005);
    // Going round from the last sample to the first must be an ordinary step of the sine, about
    // 0.013. A filter starting from rest would let the 0.3 offset through at the front only and
    // leave a jump at the seam.
    EXPECT_NEAR(x.front() - x.back(), x[1] - x[0], 0.005);
}

// --- Encoder ------------------------------------------------------------------------------

TEST(WavEncoder, WritesTheHeaderAPlayerExpects) {
    for (const int channels : {1, 2}) {
        Clip clip;
        clip.channels.assign(static_cast<std::size_t>(channels), Signal(480, 0.25));
        const auto bytes = EncodeWav(clip);
        const probe::WavFile wav = probe::ParseWav(bytes);
        ASSERT_TRUE(wav.ok()) << wav.error;
        // The header takes 44 bytes: 12 for RIFF and WAVE, 24 for the format chunk and 8 for the
        // data chunk's tag and size. With 480 frames that makes 1004 bytes in mono and 1964 in
        // stereo.
        EXPECT_EQ(bytes.size(),
                  std::size_t{44} + std::size_t{480} * 2 * static_cast<std::size_t>(channels));
        EXPECT_EQ(wav.format, 1);
        EXPECT_EQ(wav.channels, channels);
        EXPECT_EQ(wav.sampleRate, 48000U);
        EXPECT_EQ(wav.bitsPerSample, 16);
        EXPECT_EQ(wav.frames(), 480U);
    }
}

TEST(WavEncoder, RoundsAndClampsSamplesInterleavingChannels) {
    struct Case {
        double in;
        int pcm;
    };
    // Clamping is symmetric, to 32767 on both sides, so -1.0 does not reach -32768. The value 1e-5
    // is about a third of a step and rounds to 0.
    const Case cases[] = {{0.0, 0},     {0.5, 16384},   {-0.5, -16384}, {1.0, 32767},
                          {1.7, 32767}, {-1.0, -32767}, {-3.0, -32767}, {1e-5, 0}};
    Clip clip;
    clip.channels.assign(2, Signal{});
    for (const Case& c : cases) {
        clip.channels[0].push_back(c.in);
        // The second channel carries the negated input, so swapped or wrongly interleaved channels
        // show up as wrong signs.
        clip.channels[1].push_back(-c.in);
    }
    const probe::WavFile wav = probe::ParseWav(EncodeWav(clip));
    ASSERT_TRUE(wav.ok()) << wav.error;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // ParseWav divides by 32768, so multiplying by it gives back the stored integer exactly.
        EXPECT_EQ(std::lround(wav.samples[0][i] * 32768.0), cases[i].pcm) << cases[i].in;
        EXPECT_EQ(std::lround(wav.samples[1][i] * 32768.0), -cases[i].pcm) << cases[i].in;
    }
}

}  // namespace
}  // namespace sfxgen
