// Every clip the game reads, checked as written by the build: the format the audio code
// expects, the levels the mix relies on, clean edges and the intended length.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "tests/tools/sfxgen/WavProbe.h"
#include "tools/sfxgen/Catalog.h"

namespace sfxgen {
namespace {

struct PromisedClip {
    const char* name;
    int channels;
    double minSeconds;
    double maxSeconds;
    // The highest peak allowed (linear, full scale 1).
    double peak;
};

// Names the case in test output rather than dumping its bytes.
void PrintTo(const PromisedClip& promise, std::ostream* os) {
    *os << promise.name;
}

constexpr double kEffect = 0.7;
// A clip that always sounds on top of another (-10.5 dBFS).
constexpr double kLayer = 0.3;
constexpr double kMusic = 0.5;

// What the game was promised for each clip: lengths are the promised ones give or take a
// quarter, peaks are -3 dBFS for effects and -6 dBFS for the music.
constexpr PromisedClip kClips[] = {
    {"characterJump", 1, 0.18, 0.32, kEffect},
    {"characterHop", 1, 0.08, 0.16, kLayer},
    {"characterLand1", 1, 0.1, 0.2, kEffect},
    {"characterLand2", 1, 0.1, 0.2, kEffect},
    {"characterDeath", 1, 0.45, 0.75, kEffect},
    {"nearMiss", 1, 0.16, 0.28, kEffect},
    {"perfectJump", 1, 0.38, 0.63, kEffect},
    {"perfectJumpFever", 1, 0.45, 0.75, kEffect},
    {"currencyGet", 1, 0.26, 0.44, kEffect},
    {"scoreIndicatorHighscore", 1, 0.55, 0.95, kEffect},
    {"scoreIndicatorAveragePrevious", 1, 0.55, 0.95, kEffect},
    {"scoreIndicatorTodaysBest", 1, 0.55, 0.95, kEffect},
    {"theme1Cheer", 1, 0.75, 1.25, kEffect},
    {"theme2Cheer", 1, 0.75, 1.25, kEffect},
    {"theme3Cheer", 1, 0.75, 1.25, kEffect},
    {"theme4Cheer", 1, 0.75, 1.25, kEffect},
    {"theme5Cheer", 1, 0.75, 1.25, kEffect},
    {"theme6Cheer", 1, 0.75, 1.25, kEffect},
    {"theme1Death", 1, 0.52, 0.88, kEffect},
    {"theme2Death", 1, 0.52, 0.88, kEffect},
    {"theme3Death", 1, 0.52, 0.88, kEffect},
    {"theme4Death", 1, 0.52, 0.88, kEffect},
    {"theme5Death", 1, 0.52, 0.88, kEffect},
    {"theme6Death", 1, 0.52, 0.88, kEffect},
    {"menuSwoosh", 1, 0.22, 0.38, kEffect},
    {"uiClick", 1, 0.03, 0.07, kEffect},
    {"toggleOn", 1, 0.09, 0.15, kEffect},
    {"toggleOff", 1, 0.09, 0.15, kEffect},
    {"levelCompleted", 1, 0.6, 1.0, kEffect},
    {"characterUnlocking", 1, 1.12, 1.88, kEffect},
    {"secondChance", 1, 1.5, 2.5, kEffect},
    {"challengeBarIncrease", 1, 0.15, 0.25, kEffect},
    {"challengeBarDecrease", 1, 0.15, 0.25, kEffect},
    {"challengeCompletedTop", 1, 0.75, 1.25, kEffect},
    {"currencyReward", 1, 0.3, 0.5, kEffect},
    {"currencyRemove", 1, 0.26, 0.5, kEffect},
    {"music", 2, 15.0, 19.0, kMusic},
};

// A click is a jump from or to silence: edges this quiet are inaudible (-40 dBFS).
constexpr double kEdgeLevel = 0.01;
// The first and last half millisecond stay well below full level, even on sharp attacks.
constexpr double kEdgeWindow = 0.0005;
constexpr double kEdgeWindowLevel = 0.08;
// A DC offset below -54 dBFS is far under what a speaker or a mixer notices.
constexpr double kMaxDc = 0.002;

std::filesystem::path ClipPath(std::string_view name) {
    return std::filesystem::path(PELLORAN_SOUND_DIR) / (std::string(name) + ".wav");
}

class GeneratedClip : public testing::TestWithParam<PromisedClip> {
  protected:
    void SetUp() override {
        const auto path = ClipPath(GetParam().name);
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        wav_ = probe::ParseWav(probe::ReadBytes(path));
        ASSERT_TRUE(wav_.ok()) << path << ": " << wav_.error;
    }

    probe::WavFile wav_;
};

TEST_P(GeneratedClip, IsSixteenBitPcmAtTheGameRate) {
    EXPECT_EQ(wav_.format, 1);
    EXPECT_EQ(wav_.bitsPerSample, 16);
    EXPECT_EQ(wav_.sampleRate, 48000U);
    EXPECT_EQ(wav_.channels, GetParam().channels);
    EXPECT_EQ(wav_.blockAlign, 2 * wav_.channels);
    EXPECT_EQ(wav_.byteRate, wav_.sampleRate * wav_.blockAlign);
}

TEST_P(GeneratedClip, LastsAsLongAsPromised) {
    EXPECT_GE(wav_.seconds(), GetParam().minSeconds);
    EXPECT_LE(wav_.seconds(), GetParam().maxSeconds);
}

TEST_P(GeneratedClip, PeaksWithinItsHeadroomAndIsNotSilent) {
    for (const auto& channel : wav_.samples) {
        const double peak = probe::Peak(channel);
        EXPECT_LE(peak, GetParam().peak);
        // Mastered to its level: a clip far below it would be lost in the mix.
        EXPECT_GE(peak, 0.5 * GetParam().peak);
    }
}

TEST_P(GeneratedClip, CarriesNoDcOffset) {
    for (const auto& channel : wav_.samples) {
        EXPECT_LE(std::fabs(probe::Mean(channel)), kMaxDc);
    }
}

TEST_P(GeneratedClip, StartsFromSilence) {
    const auto window = static_cast<std::size_t>(kEdgeWindow * wav_.sampleRate);
    for (const auto& channel : wav_.samples) {
        EXPECT_LE(std::fabs(channel.front()), kEdgeLevel);
        EXPECT_LE(probe::Peak(std::span(channel).first(window)), kEdgeWindowLevel);
    }
}

TEST_P(GeneratedClip, EndsInSilenceUnlessItLoops) {
    if (std::string_view(GetParam().name) == "music") {
        GTEST_SKIP() << "the music's end runs on into its loop; its seam is tested instead";
    }
    const auto window = static_cast<std::size_t>(kEdgeWindow * wav_.sampleRate);
    for (const auto& channel : wav_.samples) {
        EXPECT_LE(std::fabs(channel.back()), kEdgeLevel);
        EXPECT_LE(probe::Peak(std::span(channel).last(window)), kEdgeWindowLevel);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryClip, GeneratedClip, testing::ValuesIn(kClips),
                         [](const testing::TestParamInfo<PromisedClip>& param) {
                             return std::string(param.param.name);
                         });

TEST(SoundCatalog, MakesExactlyTheClipsTheGameReads) {
    std::set<std::string> promised;
    for (const PromisedClip& promise : kClips) {
        promised.insert(promise.name);
    }
    std::set<std::string> made;
    for (const CatalogEntry& entry : Catalog()) {
        EXPECT_TRUE(made.insert(std::string(entry.name)).second) << "twice: " << entry.name;
    }
    EXPECT_EQ(made, promised);
}

TEST(SoundCatalog, WritesNothingElseIntoTheSoundFolder) {
    for (const auto& file : std::filesystem::directory_iterator(PELLORAN_SOUND_DIR)) {
        const std::string stem = file.path().stem().string();
        const bool known =
            std::any_of(std::begin(kClips), std::end(kClips),
                        [&](const PromisedClip& promise) { return stem == promise.name; });
        EXPECT_TRUE(known && file.path().extension() == ".wav") << file.path();
    }
}

}  // namespace
}  // namespace sfxgen
