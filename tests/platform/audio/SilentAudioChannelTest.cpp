/*
 * Checks the channel Audio hands out when no backend is installed: it makes no sound but keeps a
 * position, an end and a gain as a real one would. The fixture gives each test a fresh channel
 * with a two-second clip, and Frames moves the clock on, 30 frames being half a second. Position
 * is then compared with elapsed time times pitch, and gain with the product of volume, mute and
 * mixer level.
 */
#include <memory>

#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/audio/SilentAudioChannel.h"
#include "platform/engine/Log.h"
#include "platform/engine/time/Time.h"
#include "tests/support/EngineFixture.h"

namespace audio {
namespace {

// A low rate keeps the clip small: 2 * 1000 mono samples make two seconds.
constexpr int kRate = 1000;

class SilentAudioChannelTest : public testsupport::EngineFixture {
  protected:
    SilentAudioChannelTest() {
        Audio::Reset();
        channel = Audio::CreateChannel("Music");
        // Two seconds of silence is all a silent channel needs of a clip.
        channel->SetClip(
            AudioClip::FromSamples("two", kRate, 1, std::vector<std::int16_t>(2 * kRate)));
    }
    ~SilentAudioChannelTest() override { Audio::Reset(); }

    std::unique_ptr<AudioChannel> channel;
};

TEST_F(SilentAudioChannelTest, ThePositionRunsOnRealTimeAtThePitch) {
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_FLOAT_EQ(channel->clipLength(), 2.0F);
    channel->Play();
    engine::Time::SetTimeScale(0.5F);
    Frames(30);  // half a second of real time
    EXPECT_TRUE(channel->isPlaying());
    EXPECT_NEAR(channel->time(), 0.5F, 1e-3F) << "the game's time scale does not slow sound";
    channel->SetPitch(2.0F);
    Frames(30);
    // Half a second at pitch 2 adds 1.0 s to the 0.5 s already played.
    EXPECT_NEAR(channel->time(), 1.5F, 1e-3F);
    // 15 frames would land exactly on the end, 1.5 + 0.25 * 2 = 2.0. The sixteenth takes the
    // position clearly past it, so rounding can't decide the result.
    Frames(16);
    EXPECT_FALSE(channel->isPlaying()) << "ran out at 2 s";
    EXPECT_FLOAT_EQ(channel->time(), 0.0F);
}

TEST_F(SilentAudioChannelTest, PositionsSetBeforeOrWhilePlayingAreKept) {
    struct Case {
        const char* label;
        bool playFirst;
        float set;
        float expected;  // after a quarter second at pitch 1
    };
    // The expected time is the set position, clamped to the clip, plus 0.25 s. So -3 counts as 0
    // and gives 0.25, while 9 counts as 2, where the clip is over and the position returns to 0.
    const Case cases[] = {
        {"before playing", false, 1.0F, 1.25F},
        {"while playing", true, 0.5F, 0.75F},
        {"past the end", false, 9.0F, 0.0F},  // clamped to the end: it ends at once
        {"negative", true, -3.0F, 0.25F},
    };
    for (const Case& c : cases) {
        // One channel serves all cases, so each begins stopped and rewound; the case before may
        // still be playing.
        channel->Stop();
        if (c.playFirst) {
            channel->Play();
        }
        channel->SetTime(c.set);
        if (!c.playFirst) {
            channel->Play();
        }
        Frames(15);
        EXPECT_NEAR(channel->time(), c.expected, 1e-3F) << c.label;
    }
}

TEST_F(SilentAudioChannelTest, LoopingWrapsAndStopRewinds) {
    channel->SetLoop(true);
    channel->Play();
    Frames(150);  // 2.5 s
    EXPECT_TRUE(channel->isPlaying());
    // 2.5 s into a clip of 2 s is 0.5 s into the second pass.
    EXPECT_NEAR(channel->time(), 0.5F, 1e-3F);
    channel->Stop();
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_FLOAT_EQ(channel->time(), 0.0F);
}

TEST_F(SilentAudioChannelTest, GainFollowsVolumeMuteAndTheMixer) {
    struct Case {
        const char* label;
        float volume;
        bool mute;
        bool allMuted;
        float decibels;
        float gain;
    };
    // Volume is held to at most 1, then multiplied by the group's level: 0.5 * 10^(-20/20) = 0.05.
    // Every row sets all four inputs, so nothing carries over from the row before.
    const Case cases[] = {
        {"plain", 1.0F, false, false, 0.0F, 1.0F},
        {"volume", 0.5F, false, false, 0.0F, 0.5F},
        {"too loud", 3.0F, false, false, 0.0F, 1.0F},
        {"group at -20 dB", 0.5F, false, false, -20.0F, 0.05F},
        {"channel muted", 1.0F, true, false, 0.0F, 0.0F},
        {"all sound muted", 1.0F, false, true, 0.0F, 0.0F},
    };
    for (const Case& c : cases) {
        channel->SetVolume(c.volume);
        channel->SetMute(c.mute);
        Audio::SetMuted(c.allMuted);
        Audio::Mixer().SetFloat("MusicVolume", c.decibels);
        EXPECT_NEAR(channel->EffectiveGain(), c.gain, 1e-5F) << c.label;
    }
    engine::LogCapture capture;
    // A pitch of 0 would never move the position, so it is refused with a warning and the pitch
    // reads 1.
    channel->SetPitch(0.0F);
    EXPECT_FLOAT_EQ(channel->pitch(), 1.0F);
    EXPECT_EQ(capture.Count("channel pitch", engine::LogLevel::Warning), 1u);
}

TEST_F(SilentAudioChannelTest, AnUnknownGroupIsLoggedAndAChannelWithoutAClipIsQuiet) {
    engine::LogCapture capture;
    std::unique_ptr<AudioChannel> other = Audio::CreateChannel("Voice");
    EXPECT_EQ(capture.Count("no group 'Voice'", engine::LogLevel::Warning), 1u);
    // Without a clip there is nothing to play, so Play leaves the channel stopped at 0.
    other->Play();
    EXPECT_FALSE(other->isPlaying());
    EXPECT_FLOAT_EQ(other->time(), 0.0F);
}

}  // namespace
}  // namespace audio
