/*
 * Drives the OpenAL backend through the shared Audio front end and judges it by the samples it
 * renders. The fixture writes short tones into a folder of its own, Install hands Audio a loopback
 * backend, and the tests measure frequency and level on what Render returns. On a loopback device
 * sound time moves only as samples are rendered, so the seconds given to Render are also the clock
 * that ends clips and frees voices. Audio's state is shared, so the fixture resets it before and
 * after each test.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/audio/Audio.h"
#include "platform/audio/OpenAlAudioBackend.h"
#include "platform/engine/DesignerAsset.h"
#include "platform/engine/Log.h"
#include "tests/platform/audio/TestClips.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScopedDataFolder.h"

namespace audio {
namespace {

using testclips::kRate;
using testclips::MeasureHz;
using testclips::Rms;

// QuietTone plays the same clip as Tone, so a difference in level can only come from its category.
// Ghost and Ghost2 name one missing clip between them, which shows whether the warning is given
// per clip or per sound.
constexpr const char* kBank = R"({
  "categories": [{"name": "SFX", "mixerGroup": "SFX"}, {"name": "Music", "mixerGroup": "Music"},
                 {"name": "Quiet", "volume": 0.5, "mixerGroup": "SFX"}],
  "sounds": [
    {"name": "Tone", "clips": ["tone440"], "category": "SFX", "maxSimultaneous": 2},
    {"name": "QuietTone", "clips": ["tone440"], "category": "Quiet"},
    {"name": "Theme", "clips": ["tone440"], "category": "Music", "loop": true},
    {"name": "Blip", "clips": ["blip"], "category": "SFX", "maxSimultaneous": 8},
    {"name": "BlipLoop", "clips": ["blip"], "category": "SFX", "loop": true},
    {"name": "Song", "clips": ["introLoop"], "category": "Music", "loop": true, "loopStart": 0.2},
    {"name": "Ghost", "clips": ["missing"], "category": "SFX"},
    {"name": "Ghost2", "clips": ["missing"], "category": "SFX"}
  ]})";

class OpenAlAudioBackendTest : public testsupport::EngineFixture {
  protected:
    OpenAlAudioBackendTest() {
        // State left by an earlier test must be gone before this fixture sets its own folder.
        Audio::Reset();
        testclips::WriteClip(clips.Path(), "tone440", testclips::Tone(440.0, 1.0));
        testclips::WriteClip(clips.Path(), "blip", testclips::Tone(1000.0, 0.05));
        // An intro of 0.2 s at 300 Hz, then a loop body of 0.2 s at 1000 Hz.
        std::vector<std::int16_t> song = testclips::Tone(300.0, 0.2);
        const std::vector<std::int16_t> body = testclips::Tone(1000.0, 0.2);
        // The joined clip lasts 0.4 s, and the bank's loopStart of 0.2 for Song falls exactly on
        // the seam between the two tones.
        song.insert(song.end(), body.begin(), body.end());
        testclips::WriteClip(clips.Path(), "introLoop", song);
        Audio::SetSoundDirectory(clips.Path());
    }
    // A destructor's body runs before its members are destroyed, so Audio is reset while the clip
    // folder object still exists.
    ~OpenAlAudioBackendTest() override { Audio::Reset(); }

    // Installs a loopback backend with `voices` voices; null when the machine has none.
    OpenAlAudioBackend* Install(std::size_t voices = OpenAlOptions::kDefaultVoices,
                                const char* bank = kBank) {
        OpenAlOptions options;
        // Loopback renders into memory instead of to a sound card, so a test neither waits in real
        // time nor depends on speakers.
        options.loopback = true;
        options.voices = voices;
        auto created =
            OpenAlAudioBackend::Create(SoundBank::FromAsset(engine::DesignerAsset::FromJson(
                                           nlohmann::json::parse(bank), "test bank")),
                                       options);
        // The plain pointer is taken before the move because `created` is empty afterwards. Audio
        // owns the backend from then on, so the pointer must not be deleted or used after Audio is
        // reset.
        OpenAlAudioBackend* raw = created.get();
        if (created) {
            Audio::SetBackend(std::move(created));
        }
        return raw;
    }

    std::vector<float> Render(OpenAlAudioBackend& backend, double seconds) {
        // Each frame holds two floats, left and right, hence the factor of 2 on the frame count.
        std::vector<float> out(static_cast<std::size_t>(seconds * kRate) * 2);
        backend.Render(out);
        return out;
    }

    testsupport::ScopedDataFolder clips;
};

// Declares the pointer in the test's own scope, so it can't be wrapped in a block of its own.
// GTEST_SKIP returns from the enclosing function, which is why the check stands in the test body
// and not in a helper.
#define INSTALL_OR_SKIP(name, ...)                             \
    OpenAlAudioBackend* name = Install(__VA_ARGS__);           \
    if (name == nullptr) {                                     \
        GTEST_SKIP() << "this machine has no loopback device"; \
    }

TEST_F(OpenAlAudioBackendTest, PitchScalesTheFrequency) {
    INSTALL_OR_SKIP(backend);
    struct Case {
        float pitch;
        double hz;
    };
    // Pitch multiplies the clip's 440 Hz: 440 * 2 = 880 and 440 * 0.5 = 220. The allowed error is
    // 1 %, or 4.4 Hz at pitch 1.
    const Case cases[] = {{1.0F, 440.0}, {2.0F, 880.0}, {0.5F, 220.0}};
    for (const Case& c : cases) {
        Audio::SetPitch("Tone", c.pitch);
        Audio::Play("Tone");
        const std::vector<float> out = Render(*backend, 0.2);
        EXPECT_NEAR(MeasureHz(out), c.hz, c.hz * 0.01) << c.pitch;
        // Without the stop, the next case would have the old tone to contend with as well as the
        // new one.
        Audio::Stop("Tone");
    }
}

TEST_F(OpenAlAudioBackendTest, CategoryVolumesAndMixerLevelsScaleTheLevel) {
    INSTALL_OR_SKIP(backend);
    Audio::Play("Tone");
    // Later levels are divided by this one, so the test doesn't depend on the absolute loudness of
    // the clip.
    const double full = Rms(Render(*backend, 0.1));
    ASSERT_GT(full, 0.05);
    struct Case {
        const char* label;
        float categoryVolume;
        float decibels;
        double ratio;
    };
    // The ratio is the category volume times 10^(dB/20). For half and -6 dB that is 0.5 * 0.5012 =
    // 0.2506. All six cases render 0.1 + 6 * 0.07 = 0.52 s in total, so the one-second Tone is
    // still sounding in the last of them.
    const Case cases[] = {
        {"full", 1.0F, 0.0F, 1.0},
        {"half volume", 0.5F, 0.0F, 0.5},
        {"-20 dB", 1.0F, -20.0F, 0.1},
        {"half and -6 dB", 0.5F, -6.0F, 0.2506},
        {"-80 dB is silence", 1.0F, -80.0F, 0.0},
        {"no volume", 0.0F, 0.0F, 0.0},
    };
    for (const Case& c : cases) {
        Audio::SetCategoryVolume("SFX", c.categoryVolume);
        Audio::Mixer().SetFloat("SFXVolume", c.decibels);
        Render(*backend, 0.02);  // the gain glides to its new value within a few milliseconds
        const double level = Rms(Render(*backend, 0.05));
        EXPECT_NEAR(level / full, c.ratio, 0.01) << c.label;
        EXPECT_EQ(backend->PlayingCount("Tone"), 1u) << c.label;
    }
    Audio::SetCategoryVolume("SFX", 1.0F);
    // Quiet feeds the SFX mixer group too, so the group must be back at 0 dB before the category's
    // own 0.5 can be measured alone.
    Audio::Mixer().SetFloat("SFXVolume", 0.0F);
    Audio::Play("QuietTone");
    // Tone has to go before the measurement, or its level would be added to that of QuietTone.
    Audio::Stop("Tone");
    Render(*backend, 0.02);
    EXPECT_NEAR(Rms(Render(*backend, 0.05)) / full, 0.5, 0.01) << "the category's own level";
}

TEST_F(OpenAlAudioBackendTest, MutedSoundIsSilentButGoesOnPlaying) {
    INSTALL_OR_SKIP(backend);
    Audio::Play("Tone");
    const double full = Rms(Render(*backend, 0.1));
    Audio::SetMuted(true);
    Render(*backend, 0.02);
    const std::vector<float> muted = Render(*backend, 0.1);
    // Exact zero is asked for, not merely a low level; the short render before it lets the gain
    // finish its glide.
    EXPECT_TRUE(std::all_of(muted.begin(), muted.end(), [](float s) { return s == 0.0F; }));
    EXPECT_EQ(backend->PlayingCount("Tone"), 1u);
    Audio::Play("Blip");
    EXPECT_EQ(Rms(Render(*backend, 0.03)), 0.0) << "a sound started while muted is silent too";
    Audio::SetMuted(false);
    Render(*backend, 0.02);
    // Blip lasts 0.05 s and has used it up by now: 0.03 s while muted and 0.02 s just above. Only
    // Tone is left, so the level must match the first measurement.
    EXPECT_NEAR(Rms(Render(*backend, 0.1)) / full, 1.0, 0.02);
}

TEST_F(OpenAlAudioBackendTest, LoopingSoundsGoOnAndOthersEnd) {
    INSTALL_OR_SKIP(backend);
    Audio::Play("Blip");
    Audio::Play("BlipLoop");
    // 0.3 s is six times the length of the blip: the plain one is long over, while the looping one
    // has started again several times.
    Render(*backend, 0.3);
    EXPECT_EQ(backend->PlayingCount("Blip"), 0u);
    EXPECT_EQ(backend->PlayingCount("BlipLoop"), 1u);
    EXPECT_GT(Rms(Render(*backend, 0.1)), 0.05);
    EXPECT_NEAR(MeasureHz(Render(*backend, 0.1)), 1000.0, 15.0);
    Audio::Stop("BlipLoop");
    Render(*backend, 0.02);
    EXPECT_EQ(backend->PlayingCount("BlipLoop"), 0u);
}

TEST_F(OpenAlAudioBackendTest, ALoopStartKeepsTheIntroToTheFirstPass) {
    INSTALL_OR_SKIP(backend);
    Audio::Play("Song");
    EXPECT_NEAR(MeasureHz(Render(*backend, 0.15)), 300.0, 6.0);
    // Moves from 0.15 s to 0.25 s, past the seam at 0.2 s and into the loop body.
    Render(*backend, 0.1);
    // The first lap covers 0.25 s to 0.45 s and so crosses the clip's end at 0.4 s. A loop that
    // went back to 0 instead of 0.2 s would let the 300 Hz intro into these measurements.
    for (int lap = 0; lap < 3; ++lap) {
        EXPECT_NEAR(MeasureHz(Render(*backend, 0.2)), 1000.0, 15.0) << lap;
    }
    EXPECT_EQ(backend->PlayingCount("Song"), 1u);
}

TEST_F(OpenAlAudioBackendTest, VoicesAreReusedAndTheOldestGivesWay) {
    INSTALL_OR_SKIP(backend, 4);
    ASSERT_EQ(backend->VoiceCount(), 4u);
    for (int i = 0; i < 5; ++i) {
        Audio::Play("Tone");
    }
    EXPECT_EQ(backend->PlayingCount("Tone"), 2u) << "Tone sounds at most twice";
    // Two of the five plays fit under Tone's limit, and each of the other three takes over a
    // voice: 5 - 2 = 3. Two of the four voices stay free.
    EXPECT_EQ(backend->StolenCount(), 3u);

    for (int i = 0; i < 3; ++i) {
        Audio::Play("Blip");
    }
    // Two blips take the free voices and the third must steal one. Blip's own limit of 8 plays no
    // part here; the pool of four is what runs out.
    EXPECT_EQ(backend->PlayingCount("Blip") + backend->PlayingCount("Tone"), 4u);
    EXPECT_EQ(backend->StolenCount(), 4u) << "the fourth voice was busy: the oldest gave way";

    Render(*backend, 0.2);
    EXPECT_EQ(backend->PlayingCount("Blip"), 0u);
    for (int i = 0; i < 2; ++i) {
        Audio::Play("Blip");
    }
    EXPECT_EQ(backend->PlayingCount("Blip"), 2u);
    EXPECT_EQ(backend->StolenCount(), 4u) << "voices that ended are free again";
}

TEST_F(OpenAlAudioBackendTest, MissingClipsAndUnknownNamesAreLoggedOnce) {
    // The capture starts before the backend is made, so warnings given during creation are counted
    // as well.
    engine::LogCapture capture;
    INSTALL_OR_SKIP(backend);
    Audio::Play("Ghost");
    EXPECT_EQ(capture.Count("clip 'missing' is silent", engine::LogLevel::Warning), 1u)
        << "two sounds share the missing clip, read in once the first sound plays";
    for (int i = 0; i < 3; ++i) {
        Audio::Play("Ghost");
        Audio::Play("NoSuchSound");
    }
    // This shorter text also catches a warning about the clip in other words, so four plays of
    // Ghost must have logged one line in all.
    EXPECT_EQ(capture.Count("clip 'missing'", engine::LogLevel::Warning), 1u);
    EXPECT_EQ(capture.Count("no sound is named 'NoSuchSound'", engine::LogLevel::Warning), 1u);
    EXPECT_EQ(backend->PlayingCount("Ghost"), 0u);
    EXPECT_EQ(Rms(Render(*backend, 0.05)), 0.0);
}

TEST_F(OpenAlAudioBackendTest, ARefusedSoundIsToldOfOnceByTheBankAndNotAgainWhenPlayed) {
    engine::LogCapture capture;
    INSTALL_OR_SKIP(backend, OpenAlOptions::kDefaultVoices, R"({
      "categories": [{"name": "SFX", "mixerGroup": "SFX"}, {"name": "Bad", "mixerGroup": "None"}],
      "sounds": [{"name": "Tone", "clips": ["tone440"], "category": "SFX"},
                 {"name": "Broken", "clips": ["tone440"], "category": "SFX", "volume": "abc"},
                 {"name": "Orphan", "clips": ["tone440"], "category": "Bad"}]})");
    for (int i = 0; i < 3; ++i) {
        Audio::Play("Broken");
        Audio::Play("Orphan");
        Audio::Play("Tone");
    }
    EXPECT_EQ(capture.Count("'Broken'", engine::LogLevel::Warning), 1U);
    EXPECT_EQ(capture.Count("'Orphan'", engine::LogLevel::Warning), 0U)
        << "its category's line covers it";
    EXPECT_EQ(capture.Count("'Bad' and its sounds", engine::LogLevel::Warning), 1U);
    // Tone gives no maxSimultaneous here and gets the default of 1, so three plays leave one voice
    // sounding.
    EXPECT_EQ(backend->PlayingCount("Tone"), 1U) << "the good sound plays on";
    EXPECT_GT(Rms(Render(*backend, 0.05)), 0.0);
}

TEST_F(OpenAlAudioBackendTest, ChannelsPlayTheirClipThroughTheirGroup) {
    INSTALL_OR_SKIP(backend);
    std::unique_ptr<AudioChannel> channel = Audio::CreateChannel("Music");
    channel->SetClip(Audio::LoadClip("tone440"));
    EXPECT_NEAR(channel->clipLength(), 1.0F, 1e-4F);
    EXPECT_FALSE(channel->isPlaying());
    channel->SetTime(0.5F);
    channel->Play();
    EXPECT_TRUE(channel->isPlaying());
    EXPECT_NEAR(channel->time(), 0.5F, 0.01F) << "a position set before playing is kept";
    const double full = Rms(Render(*backend, 0.1));
    EXPECT_GT(full, 0.05);
    // Playing began at 0.5 s and 0.1 s has been rendered at pitch 1, which gives 0.6 s.
    EXPECT_NEAR(channel->time(), 0.6F, 0.02F);

    Audio::Mixer().SetFloat("MusicVolume", -80.0F);
    Render(*backend, 0.02);
    EXPECT_EQ(Rms(Render(*backend, 0.05)), 0.0);
    Audio::Mixer().SetFloat("MusicVolume", 0.0F);
    channel->SetMute(true);
    Render(*backend, 0.02);
    EXPECT_EQ(Rms(Render(*backend, 0.05)), 0.0);
    EXPECT_TRUE(channel->isPlaying()) << "a muted channel goes on";
    channel->SetMute(false);

    channel->SetPitch(2.0F);
    EXPECT_NEAR(MeasureHz(Render(*backend, 0.05)), 880.0, 10.0);
    // The position was about 0.84 s before this line. At pitch 2, 0.2 s of output uses 0.4 s of
    // clip, well past the end at 1 s.
    Render(*backend, 0.2);
    EXPECT_FALSE(channel->isPlaying()) << "the clip ran out";
    channel->SetTime(0.9F);
    // A channel that ran out can be started again, and it keeps the position set after the end.
    channel->Play();
    EXPECT_NEAR(channel->time(), 0.9F, 0.01F);
}

TEST_F(OpenAlAudioBackendTest, TheDefaultDeviceOpensOrTheGameStaysSilentWithOneLine) {
    engine::LogCapture capture;
    auto backend = OpenAlAudioBackend::Create(SoundBank::FromAsset(
        engine::DesignerAsset::FromJson(nlohmann::json::parse(kBank), "test bank")));
    // Both outcomes are right, since a machine may have no sound device. What must hold is that a
    // failed open gives null and exactly one warning.
    if (!backend) {
        EXPECT_EQ(capture.Count("plays silently", engine::LogLevel::Warning), 1u);
    } else {
        EXPECT_FALSE(backend->device().isLoopback());
    }
}

}  // namespace
}  // namespace audio
