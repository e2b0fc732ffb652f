/*
 * Checks the mixer's conversion from decibels to gain and the levels of its two groups, Music and
 * SFX. A level is set by parameter name, limited, and then read back either in decibels or as the
 * group's gain. A listener counts the changes that were accepted.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/audio/AudioMixer.h"
#include "platform/engine/Log.h"

namespace audio {
namespace {

TEST(AudioMixerTest, DecibelsBecomeGains) {
    struct Case {
        float decibels;
        float gain;
    };
    // The gain is 10^(dB/20), so -6 dB gives 10^-0.3 = 0.501187. At -80 dB and below the result is
    // exactly 0 where the formula would still give 0.0001; -79 dB is the last case above that
    // step.
    const Case cases[] = {
        {0.0F, 1.0F},
        {-6.0F, 0.501187F},
        {-20.0F, 0.1F},
        {-40.0F, 0.01F},
        {-79.0F, 1.122e-4F},
        {-80.0F, 0.0F},
        {-200.0F, 0.0F},
        {6.0F, 1.995262F},
        {100.0F, 10.0F},  // clamped at +20 dB
        {-std::numeric_limits<float>::infinity(), 0.0F},
    };
    for (const Case& c : cases) {
        // The tolerance is 0.1 percent of the expected gain plus a small fixed part, which keeps
        // it above zero when the expected gain is 0.
        EXPECT_NEAR(AudioMixer::DecibelsToGain(c.decibels), c.gain, c.gain * 1e-3F + 1e-7F)
            << c.decibels;
    }
}

TEST(AudioMixerTest, GroupsExposeTheirLevels) {
    AudioMixer mixer;
    ASSERT_EQ(mixer.GroupCount(), 2u);
    const auto music = mixer.FindGroup("Music");
    const auto effects = mixer.FindGroup("SFX");
    // Both lookups give optionals that are dereferenced below, so the test stops here if either is
    // empty.
    ASSERT_TRUE(music && effects);
    EXPECT_FALSE(mixer.FindGroup("Voice"));
    EXPECT_EQ(mixer.FindMatchingGroups("Music"), std::vector<std::size_t>{*music});
    EXPECT_EQ(mixer.FindMatchingGroups("").size(), 2u);

    int changes = 0;
    mixer.SetListener([&] { ++changes; });
    EXPECT_TRUE(mixer.SetFloat("MusicVolume", -20.0F));
    EXPECT_FLOAT_EQ(mixer.GroupGain(*music), 0.1F);
    EXPECT_FLOAT_EQ(mixer.GroupGain(*effects), 1.0F) << "groups are separate";
    float level = 0.0F;
    EXPECT_TRUE(mixer.GetFloat("MusicVolume", level));
    EXPECT_FLOAT_EQ(level, -20.0F);

    EXPECT_TRUE(mixer.SetFloat("SFXVolume", -120.0F));
    EXPECT_TRUE(mixer.GetFloat("SFXVolume", level));
    EXPECT_FLOAT_EQ(level, AudioMixer::kSilentDecibels) << "below silence is silence";
    EXPECT_FLOAT_EQ(mixer.GroupGain(*effects), 0.0F);
    EXPECT_EQ(changes, 2);

    // A value that no group has, to show that a failed GetFloat leaves the caller's variable
    // alone.
    level = 5.0F;
    EXPECT_FALSE(mixer.SetFloat("VoiceVolume", 0.0F));
    EXPECT_FALSE(mixer.GetFloat("VoiceVolume", level));
    EXPECT_FLOAT_EQ(level, 5.0F);
    EXPECT_EQ(changes, 2) << "an unknown parameter changes nothing";

    engine::LogCapture capture;
    // NaN compares false with every limit, so clamping would not catch it; it is refused and the
    // earlier -20 dB stays.
    EXPECT_FALSE(mixer.SetFloat("MusicVolume", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(capture.Count("not a number", engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(mixer.GetFloat("MusicVolume", level));
    EXPECT_FLOAT_EQ(level, -20.0F);

    mixer.Reset();
    EXPECT_FLOAT_EQ(mixer.GroupGain(*music), 1.0F);
    EXPECT_FLOAT_EQ(mixer.GroupGain(*effects), 1.0F);
}

}  // namespace
}  // namespace audio
