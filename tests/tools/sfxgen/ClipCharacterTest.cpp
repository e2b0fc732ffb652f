// What the clips sound like, measured: the game's core sounds are told apart by their
// spectra, the chime rings at its note, the music loops without a seam, and every build
// writes the same bytes.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/tools/sfxgen/WavProbe.h"
#include "tools/sfxgen/Catalog.h"
#include "tools/sfxgen/Recipes.h"
#include "tools/sfxgen/Signal.h"
#include "tools/sfxgen/WavEncoder.h"

namespace sfxgen {
namespace {

probe::WavFile LoadClip(const std::string& name) {
    const auto path = std::filesystem::path(PELLORAN_SOUND_DIR) / (name + ".wav");
    return probe::ParseWav(probe::ReadBytes(path));
}

// --- The core sounds are distinct ---------------------------------------------------------

struct Character {
    const char* name;
    double centroidHz;
    double flatness;
};

Character Measure(const char* name) {
    const probe::WavFile wav = LoadClip(name);
    EXPECT_TRUE(wav.ok()) << name << ": " << wav.error;
    if (!wav.ok()) {
        return {name, 0.0, 0.0};
    }
    return {name, probe::SpectralCentroid(wav.samples[0], wav.sampleRate),
            probe::SpectralFlatness(wav.samples[0], wav.sampleRate)};
}

// Two sounds are told apart when their brightness differs by a third, or one is clearly
// noise where the other is tone.
constexpr double kCentroidRatio = 1.33;
constexpr double kFlatnessRatio = 4.0;

bool Distinct(const Character& a, const Character& b) {
    const double centroid =
        std::max(a.centroidHz, b.centroidHz) / std::max(1.0, std::min(a.centroidHz, b.centroidHz));
    const double flatness =
        std::max(a.flatness, b.flatness) / std::max(1e-9, std::min(a.flatness, b.flatness));
    return centroid >= kCentroidRatio || flatness >= kFlatnessRatio;
}

TEST(ClipCharacter, JumpLandPerfectAndDeathAreToldApart) {
    const Character sounds[] = {Measure("characterJump"), Measure("characterHop"),
                                Measure("characterLand1"), Measure("perfectJump"),
                                Measure("characterDeath")};
    for (std::size_t i = 0; i < std::size(sounds); ++i) {
        for (std::size_t j = i + 1; j < std::size(sounds); ++j) {
            EXPECT_TRUE(Distinct(sounds[i], sounds[j]))
                << sounds[i].name << " (" << sounds[i].centroidHz << " Hz, " << sounds[i].flatness
                << ") vs " << sounds[j].name << " (" << sounds[j].centroidHz << " Hz, "
                << sounds[j].flatness << ")";
        }
    }
}

TEST(ClipCharacter, EachSoundHasTheColourItsNameSuggests) {
    struct Expect {
        const char* name;
        double minCentroidHz;
        double maxCentroidHz;
        bool noisy;
    };
    // The whoosh is air, the thud is low, the chime bright but below a whistle.
    const Expect table[] = {
        {"characterJump", 600.0, 3000.0, true},  {"characterLand1", 60.0, 600.0, false},
        {"characterLand2", 60.0, 600.0, false},  {"perfectJump", 600.0, 3000.0, false},
        {"characterDeath", 150.0, 900.0, false}, {"menuSwoosh", 300.0, 2000.0, true},
        {"characterHop", 250.0, 1500.0, false},
    };
    constexpr double kNoiseFlatness = 0.1;
    for (const Expect& e : table) {
        const Character c = Measure(e.name);
        EXPECT_GE(c.centroidHz, e.minCentroidHz) << e.name;
        EXPECT_LE(c.centroidHz, e.maxCentroidHz) << e.name;
        EXPECT_EQ(c.flatness > kNoiseFlatness, e.noisy) << e.name << " flatness " << c.flatness;
    }
}

// Every jump plays the whoosh and the hop at once, from the same instant.
TEST(ClipCharacter, TheJumpsTwoLayersTogetherStayInsideTheEffectsHeadroom) {
    const probe::WavFile whoosh = LoadClip("characterJump");
    const probe::WavFile hop = LoadClip("characterHop");
    ASSERT_TRUE(whoosh.ok() && hop.ok());
    std::vector<double> both = whoosh.samples[0];
    both.resize(std::max(both.size(), hop.samples[0].size()), 0.0);
    for (std::size_t i = 0; i < hop.samples[0].size(); ++i) {
        both[i] += hop.samples[0][i];
    }
    constexpr double kEffectHeadroom = 0.7;
    EXPECT_LE(probe::Peak(both), kEffectHeadroom);
    EXPECT_LT(hop.seconds(), whoosh.seconds()) << "the hop is over before the air";
}

TEST(ClipCharacter, VariantsAndThemesEachHaveTheirOwnPitch) {
    const std::vector<std::vector<const char*>> groups = {
        {"characterLand1", "characterLand2"},
        {"toggleOn", "toggleOff"},
        {"challengeBarIncrease", "challengeBarDecrease"},
        {"scoreIndicatorHighscore", "scoreIndicatorAveragePrevious", "scoreIndicatorTodaysBest"},
        {"theme1Cheer", "theme2Cheer", "theme3Cheer", "theme4Cheer", "theme5Cheer", "theme6Cheer"},
        {"theme1Death", "theme2Death", "theme3Death", "theme4Death", "theme5Death", "theme6Death"},
    };
    // Half a semitone: the least that makes two notes heard as two.
    constexpr double kApart = 1.03;
    for (const auto& group : groups) {
        std::vector<double> pitches;
        for (const char* name : group) {
            const probe::WavFile wav = LoadClip(name);
            ASSERT_TRUE(wav.ok()) << name;
            pitches.push_back(probe::DominantHz(wav.samples[0], wav.sampleRate, 40.0, 8000.0));
        }
        for (std::size_t i = 0; i < group.size(); ++i) {
            for (std::size_t j = i + 1; j < group.size(); ++j) {
                const double ratio =
                    std::max(pitches[i], pitches[j]) / std::min(pitches[i], pitches[j]);
                EXPECT_GE(ratio, kApart) << group[i] << " at " << pitches[i] << " Hz, " << group[j]
                                         << " at " << pitches[j] << " Hz";
            }
        }
    }
}

TEST(ClipCharacter, RisingAndFallingSoundsMoveTheirWay) {
    struct Motion {
        const char* name;
        bool rises;
    };
    const Motion table[] = {
        {"characterJump", true},  {"characterDeath", false},      {"toggleOn", true},
        {"toggleOff", false},     {"challengeBarIncrease", true}, {"challengeBarDecrease", false},
        {"currencyReward", true}, {"currencyRemove", false},
    };
    for (const Motion& m : table) {
        const probe::WavFile wav = LoadClip(m.name);
        ASSERT_TRUE(wav.ok()) << m.name;
        const std::span<const double> x(wav.samples[0]);
        const double first = probe::SpectralCentroid(x.first(x.size() / 2), wav.sampleRate);
        const double second = probe::SpectralCentroid(x.last(x.size() / 2), wav.sampleRate);
        EXPECT_EQ(second > first, m.rises) << m.name << ": " << first << " Hz, then " << second;
    }
}

// --- The chime rings at its note ----------------------------------------------------------

TEST(ClipCharacter, PerfectChimeRingsAtItsNote) {
    const double expected = NoteHz(kPerfectChimeNote);
    for (const char* name : {"perfectJump", "perfectJumpFever"}) {
        const probe::WavFile wav = LoadClip(name);
        ASSERT_TRUE(wav.ok()) << name;
        // Above the fever's bass layer, below the chime's own overtones' reach.
        const double hz = probe::DominantHz(wav.samples[0], wav.sampleRate, 400.0, 6000.0);
        EXPECT_NEAR(hz, expected, 0.005 * expected) << name;
    }
}

// --- The music loops without a seam -------------------------------------------------------

struct Steps {
    double rmsStep;
    double rmsCurve;
};

// The typical size of one sample's step and of its change in slope over a stretch of music.
Steps TypicalSteps(const std::vector<double>& x, std::size_t from, std::size_t to) {
    double step = 0.0;
    double curve = 0.0;
    for (std::size_t i = from + 2; i < to; ++i) {
        const double d = x[i] - x[i - 1];
        const double c = x[i] - 2.0 * x[i - 1] + x[i - 2];
        step += d * d;
        curve += c * c;
    }
    const auto n = static_cast<double>(to - from - 2);
    return {std::sqrt(step / n), std::sqrt(curve / n)};
}

// Across a true seam the music takes one of its ordinary steps; a loop point even a few
// milliseconds off lands on another part of the wave and jumps by several typical steps.
constexpr double kSeamFactor = 1.5;

TEST(MusicLoop, RunsOnFromItsEndIntoTheLoopStart) {
    const probe::WavFile wav = LoadClip("music");
    ASSERT_TRUE(wav.ok()) << wav.error;
    const auto loop = static_cast<std::size_t>(std::llround(kMusicLoopStart * wav.sampleRate));
    const std::size_t end = wav.frames();
    ASSERT_GT(end, loop + 3);
    for (const auto& x : wav.samples) {
        const Steps typical = TypicalSteps(x, loop, end);
        // Level: the sample after the seam is where the last one was heading.
        EXPECT_LE(std::fabs(x[loop] - x[end - 1]), kSeamFactor * typical.rmsStep);
        // Slope: the wave keeps its direction across the seam.
        const double predicted = 2.0 * x[end - 1] - x[end - 2];
        EXPECT_LE(std::fabs(x[loop] - predicted), kSeamFactor * typical.rmsCurve);
        // And the first pass from the intro into the body is just as smooth.
        EXPECT_LE(std::fabs(x[loop] - x[loop - 1]), kSeamFactor * typical.rmsStep);
    }
}

TEST(MusicLoop, KeepsItsLoudnessAcrossTheSeam) {
    const probe::WavFile wav = LoadClip("music");
    ASSERT_TRUE(wav.ok()) << wav.error;
    const auto loop = static_cast<std::size_t>(std::llround(kMusicLoopStart * wav.sampleRate));
    const auto window = static_cast<std::size_t>(0.25 * wav.sampleRate);
    for (const auto& x : wav.samples) {
        const std::span<const double> all(x);
        const double before = probe::Rms(all.subspan(x.size() - window));
        const double after = probe::Rms(all.subspan(loop, window));
        EXPECT_NEAR(20.0 * std::log10(after / before), 0.0, 6.0);
    }
}

TEST(MusicLoop, IsWideStereo) {
    const probe::WavFile wav = LoadClip("music");
    ASSERT_TRUE(wav.ok()) << wav.error;
    ASSERT_EQ(wav.channels, 2);
    EXPECT_NE(wav.samples[0], wav.samples[1]);
}

// --- Same bytes every build ---------------------------------------------------------------

TEST(SoundDeterminism, RecipesGiveTheSameBytesAsTheBuildWrote) {
    for (const char* name : {"characterLand2", "perfectJump", "theme3Cheer", "currencyGet"}) {
        const auto entry = std::find_if(Catalog().begin(), Catalog().end(),
                                        [&](const CatalogEntry& e) { return e.name == name; });
        ASSERT_NE(entry, Catalog().end()) << name;
        const auto first = EncodeWav(entry->make());
        const auto second = EncodeWav(entry->make());
        EXPECT_EQ(first, second) << name;
        EXPECT_EQ(first, probe::ReadBytes(std::filesystem::path(PELLORAN_SOUND_DIR) /
                                          (std::string(name) + ".wav")))
            << name;
    }
}

TEST(SoundDeterminism, ASecondRunOfTheGeneratorWritesTheSameFiles) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("pelloran-sfxgen-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    const std::string command =
        std::string("\"") + PELLORAN_SFXGEN + "\" \"" + folder.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const CatalogEntry& entry : Catalog()) {
        const std::string file = std::string(entry.name) + ".wav";
        EXPECT_EQ(probe::ReadBytes(folder / file),
                  probe::ReadBytes(std::filesystem::path(PELLORAN_SOUND_DIR) / file))
            << file;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace sfxgen
