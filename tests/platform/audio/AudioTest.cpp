/*
 * Checks the static audio interface mostly through its silent backend, which makes no sound but
 * records plays, stops, mute and volumes for the tests to read. Calls go to the interface, which
 * validates them, keeps pitch, mute and category volumes itself, and passes them to whichever
 * backend is installed. A strict mock stands in where the exact calls to a backend matter. Other
 * tests cover the clip store, where loads, offers and clips made in code meet under one name, and
 * channels whose gain follows the mixer.
 */
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/engine/Log.h"
#include "tests/platform/audio/TestClips.h"
#include "tests/support/EngineFixture.h"

namespace audio {
namespace {

using ::testing::_;
using ::testing::Field;
using ::testing::FloatEq;
using ::testing::StrEq;

// The interface is global, so it is reset both before and after each test. The base fixture is
// built before the first reset and still alive during the last.
class AudioTest : public testsupport::EngineFixture {
  protected:
    AudioTest() { Audio::Reset(); }
    ~AudioTest() override { Audio::Reset(); }

    // Looks the backend up at each call rather than keeping a reference that a backend change
    // could leave dangling. It must not be used while another backend is installed, because the
    // pointer is null then.
    RecordingAudioBackend& recording() { return *Audio::Recording(); }
};

TEST_F(AudioTest, TheSilentBackendIsInstalledAndRecordsEachPlay) {
    ASSERT_NE(Audio::Recording(), nullptr);
    // Three frames put the first play at frame 3. The later quarter-second step moves on one frame
    // and 0.25 in time, which is what the second play must show.
    Frames(3);
    Audio::Play("Jump");
    Frame(0.25);
    Audio::Play("CharacterLand");
    Audio::Play("Jump");

    const std::vector<PlayedSound> played = recording().Played();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].name, "Jump");
    EXPECT_FLOAT_EQ(played[0].pitch, 1.0f);
    EXPECT_EQ(played[0].frame, 3);
    EXPECT_NEAR(played[1].time - played[0].time, 0.25f, 1e-5f);
    EXPECT_EQ(played[1].name, "CharacterLand");
    EXPECT_EQ(played[1].frame, 4);
    EXPECT_EQ(recording().CountOf("Jump"), 2u);
    EXPECT_EQ(recording().CountOf("Perfect"), 0u);
    EXPECT_EQ(recording().TotalPlayed(), 3u);
}

TEST_F(AudioTest, PitchIsPerSoundAndResetsToOne) {
    const float streak[] = {1.0f, 1.05f, 1.1f, 1.15f};
    for (const float pitch : streak) {
        Audio::SetPitch("Perfect", pitch);
        Audio::Play("Perfect");
        // Played while the other sound's pitch is raised, so a pitch shared between sounds would
        // show up here.
        Audio::Play("Jump");
    }
    Audio::ResetPitch("Perfect");
    Audio::Play("Perfect");

    std::vector<float> perfectPitches;
    for (const PlayedSound& sound : recording().Played()) {
        if (sound.name == "Perfect") {
            perfectPitches.push_back(sound.pitch);
        } else {
            EXPECT_FLOAT_EQ(sound.pitch, 1.0f) << "another sound's pitch is untouched";
        }
    }
    EXPECT_THAT(perfectPitches, ::testing::ElementsAre(FloatEq(1.0f), FloatEq(1.05f), FloatEq(1.1f),
                                                       FloatEq(1.15f), FloatEq(1.0f)));
    EXPECT_FLOAT_EQ(Audio::GetPitch("Perfect"), 1.0f);
    // A name that was never given a pitch reads as 1, the same as after a reset.
    EXPECT_FLOAT_EQ(Audio::GetPitch("NeverSet"), 1.0f);
}

TEST_F(AudioTest, BadPitchesAreRefusedWithAWarning) {
    // Starts away from the default of 1, so that keeping the old pitch can be told from falling
    // back to the default.
    Audio::SetPitch("Perfect", 1.5f);
    const float bad[] = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity()};
    for (const float pitch : bad) {
        // A fresh capture for each value, so the count of one belongs to that value alone.
        engine::LogCapture capture;
        Audio::SetPitch("Perfect", pitch);
        EXPECT_EQ(capture.Count("Audio: pitch", engine::LogLevel::Warning), 1u) << pitch;
        EXPECT_FLOAT_EQ(Audio::GetPitch("Perfect"), 1.5f) << pitch;
    }
}

// Muting does not drop plays: each one is still recorded, with a flag for whether the sound was
// muted when it started.
TEST_F(AudioTest, MuteSilencesWithoutLosingWhatIsPlayed) {
    Audio::Play("Jump");
    Audio::SetMuted(true);
    EXPECT_TRUE(Audio::IsMuted());
    EXPECT_TRUE(recording().muted());
    Audio::Play("Jump");
    Audio::SetMuted(false);
    Audio::Play("Jump");

    const std::vector<PlayedSound> played = recording().Played();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_FALSE(played[0].muted);
    EXPECT_TRUE(played[1].muted);
    EXPECT_FALSE(played[2].muted);
    EXPECT_FALSE(Audio::IsMuted());
}

TEST_F(AudioTest, StopsAreRecorded) {
    Audio::Play("secondChance");
    Audio::Stop("secondChance");
    // Nothing by this name was played, yet the stop is still passed on and recorded.
    Audio::Stop("Music");
    EXPECT_EQ(recording().Stopped(), (std::vector<std::string>{"secondChance", "Music"}));
}

// A volume asked for, the volume that must result, and whether a warning is due.
struct VolumeCase {
    float volume;
    float expected;
    bool warns;
};

// Volumes out of range are clamped with a warning: 1.5 becomes 1 and -0.2 becomes 0. The bounds
// themselves are valid and log nothing.
TEST_F(AudioTest, CategoryVolumesStayWithinZeroAndOne) {
    EXPECT_FLOAT_EQ(Audio::GetCategoryVolume("Music"), 1.0f);
    const VolumeCase cases[] = {
        {0.4f, 0.4f, false}, {0.0f, 0.0f, false}, {1.0f, 1.0f, false},
        {1.5f, 1.0f, true},  {-0.2f, 0.0f, true},
    };
    for (const VolumeCase& c : cases) {
        engine::LogCapture capture;
        Audio::SetCategoryVolume("Music", c.volume);
        EXPECT_FLOAT_EQ(Audio::GetCategoryVolume("Music"), c.expected) << c.volume;
        // The backend must receive the clamped value, not the one asked for.
        EXPECT_FLOAT_EQ(recording().CategoryVolume("Music"), c.expected) << c.volume;
        EXPECT_EQ(capture.Count("Audio: volume", engine::LogLevel::Warning), c.warns ? 1u : 0u)
            << c.volume;
    }
    // The table ends with the volume at 0, so it is set to something distinct before NaN is tried.
    // NaN has no nearest bound to clamp to, so the old volume stays.
    Audio::SetCategoryVolume("Music", 0.4f);
    engine::LogCapture capture;
    Audio::SetCategoryVolume("Music", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(Audio::GetCategoryVolume("Music"), 0.4f) << "not a number keeps the volume";
    EXPECT_EQ(capture.Count("Audio: volume", engine::LogLevel::Warning), 1u);
    EXPECT_FLOAT_EQ(Audio::GetCategoryVolume("Effects"), 1.0f) << "categories are separate";
}

TEST_F(AudioTest, TheHistoryKeepsTheLatestPlaysAndCountsThemAll) {
    constexpr std::size_t kExtra = 10;
    constexpr std::size_t kTotal = RecordingAudioBackend::kHistoryCapacity + kExtra;
    for (std::size_t i = 0; i < kTotal; ++i) {
        // Gives each play its own pitch, so that a pitch tells which play an entry is. With ten
        // plays more than the history holds, numbers 0 to 9 drop out and the oldest left is number
        // 10, at 1.001.
        Audio::SetPitch("Perfect", 1.0f + static_cast<float>(i) * 1e-4f);
        Audio::Play("Perfect");
    }
    const std::vector<PlayedSound> played = recording().Played();
    ASSERT_EQ(played.size(), RecordingAudioBackend::kHistoryCapacity);
    EXPECT_FLOAT_EQ(played.front().pitch, 1.0f + static_cast<float>(kExtra) * 1e-4f)
        << "the oldest plays go first";
    EXPECT_FLOAT_EQ(played.back().pitch, 1.0f + static_cast<float>(kTotal - 1) * 1e-4f);
    // The count takes in the plays that the history has already dropped.
    EXPECT_EQ(recording().CountOf("Perfect"), kTotal);

    recording().Clear();
    EXPECT_TRUE(recording().Played().empty());
    EXPECT_EQ(recording().CountOf("Perfect"), 0u);
}

// Lets a test state exactly which calls reach a backend. Wrapped in StrictMock, any call that was
// not expected fails the test.
class MockBackend : public AudioBackend {
  public:
    MOCK_METHOD(void, Play, (const PlayRequest& request), (override));
    MOCK_METHOD(void, Stop, (std::string_view name), (override));
    MOCK_METHOD(void, SetPitch, (std::string_view name, float pitch), (override));
    MOCK_METHOD(void, SetMuted, (bool muted), (override));
    MOCK_METHOD(void, SetCategoryVolume, (std::string_view category, float volume), (override));
};

TEST_F(AudioTest, ANewBackendTakesOverTheCurrentStateAndEveryCall) {
    // Set while the silent backend is installed, so the new one can only learn of these from the
    // interface.
    Audio::SetMuted(true);
    Audio::SetCategoryVolume("Music", 0.4f);
    Audio::SetPitch("Perfect", 1.2f);

    auto mock = std::make_unique<::testing::StrictMock<MockBackend>>();
    // Expectations must be in place before the backend is installed, because installing it already
    // makes the first three calls and gives away ownership of the mock. Their order among
    // themselves is not checked.
    EXPECT_CALL(*mock, SetMuted(true));
    EXPECT_CALL(*mock, SetCategoryVolume(StrEq("Music"), FloatEq(0.4f)));
    EXPECT_CALL(*mock, SetPitch(StrEq("Perfect"), FloatEq(1.2f)));
    EXPECT_CALL(*mock, Play(::testing::AllOf(Field(&PlayRequest::name, StrEq("Perfect")),
                                             Field(&PlayRequest::pitch, FloatEq(1.2f)))));
    EXPECT_CALL(*mock, Stop(StrEq("Perfect")));
    Audio::SetBackend(std::move(mock));
    EXPECT_EQ(Audio::Recording(), nullptr);
    Audio::Play("Perfect");
    Audio::Stop("Perfect");

    Audio::SetBackend(nullptr);
    ASSERT_NE(Audio::Recording(), nullptr) << "null brings the silent backend back";
    // The state survives a second change of backend, which shows that it is kept by the interface
    // and not by the backend being replaced.
    EXPECT_TRUE(Audio::Recording()->muted());
    EXPECT_FLOAT_EQ(Audio::Recording()->CategoryVolume("Music"), 0.4f);
}

TEST_F(AudioTest, ClipsAreReadOnceAndAMissingOneIsLoggedOnce) {
    testsupport::ScopedDataFolder folder;
    const std::string wav = testclips::WavBytes(testclips::Tone(440.0, 0.01));
    testsupport::WriteBytes(folder.Path() / "blip.wav", wav);
    // Only the first 30 bytes of a good file, so that reading fails although the file exists.
    testsupport::WriteBytes(folder.Path() / "broken.wav", wav.substr(0, 30));
    Audio::SetSoundDirectory(folder.Path());

    engine::LogCapture capture;
    const auto blip = Audio::LoadClip("blip");
    ASSERT_NE(blip, nullptr);
    EXPECT_EQ(blip->name(), "blip");
    // With the file gone, the next load can only succeed from memory, and it must return the very
    // same clip object.
    std::filesystem::remove(folder.Path() / "blip.wav");
    EXPECT_EQ(Audio::LoadClip("blip"), blip) << "kept after the first read";
    // A failure is remembered too. Three attempts at each name give null each time but one warning
    // per name, which keeps a sound played often from filling the log.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Audio::LoadClip("missing"), nullptr);
        EXPECT_EQ(Audio::LoadClip("broken"), nullptr);
    }
    EXPECT_EQ(capture.Count("clip 'missing' is silent", engine::LogLevel::Warning), 1u);
    EXPECT_EQ(capture.Count("clip 'broken' is silent", engine::LogLevel::Warning), 1u);

    const auto made = AudioClip::FromSamples("missing", 1000, 1, {1, 2, 3});
    // Replaces the failure remembered under this name, so a clip can be supplied in code even
    // after its file was found missing.
    Audio::AddClip(made);
    EXPECT_EQ(Audio::LoadClip("missing"), made) << "a clip made in code takes the name";
    Audio::Reset();
    // Reset also forgets the sound directory, so later tests do not look in this test's folder.
    EXPECT_NE(Audio::SoundDirectory(), folder.Path());
}

// A backend reads its clips on a thread of its own and hands them over: what it hands over
// is kept as a read of the toolkit's own would be, and never displaces a clip kept already.
TEST_F(AudioTest, AClipReadElsewhereIsKeptUnlessOneIsKeptAlready) {
    testsupport::ScopedDataFolder folder;
    const std::string wav = testclips::WavBytes(testclips::Tone(440.0, 0.01));
    testsupport::WriteBytes(folder.Path() / "blip.wav", wav);
    Audio::SetSoundDirectory(folder.Path());
    EXPECT_EQ(Audio::ClipFile("blip"), folder.Path() / "blip.wav");

    engine::LogCapture capture;
    // Reads the file directly, without going through the clip store, as a backend's own thread
    // would.
    ClipResult read = AudioClip::LoadWav(Audio::ClipFile("blip"));
    ASSERT_TRUE(read.ok());
    // Copies the pointer before the result is moved away below, so that the clip loaded later can
    // be compared with it.
    const std::shared_ptr<const AudioClip> offered = read.clip;
    Audio::OfferClip("blip", std::move(read));
    std::filesystem::remove(folder.Path() / "blip.wav");
    EXPECT_EQ(Audio::LoadClip("blip"), offered) << "no second read of the file";

    // Offers a failed read. It is kept as a failure, and the load that follows returns null
    // without a second warning.
    Audio::OfferClip("missing", AudioClip::LoadWav(Audio::ClipFile("missing")));
    EXPECT_EQ(Audio::LoadClip("missing"), nullptr);
    EXPECT_EQ(capture.Count("clip 'missing' is silent", engine::LogLevel::Warning), 1u)
        << "a failed read is told of once, as the toolkit's own";

    const auto made = AudioClip::FromSamples("made", 1000, 1, {1, 2, 3});
    Audio::AddClip(made);
    // There is no such file, so this offers a failure for a name that already has a clip. It must
    // neither replace the clip nor log a warning, and the empty result offered next must not
    // displace the other clip either.
    Audio::OfferClip("made", AudioClip::LoadWav(Audio::ClipFile("made")));
    Audio::OfferClip("blip", ClipResult{});
    EXPECT_EQ(Audio::LoadClip("made"), made) << "a clip made in code stays";
    EXPECT_EQ(Audio::LoadClip("blip"), offered) << "the first clip kept stays";
    EXPECT_EQ(capture.Count("clip 'made' is silent", engine::LogLevel::Warning), 0u);
}

TEST_F(AudioTest, ChannelsOfTheSilentBackendFollowTheMixerAndTheMute) {
    std::unique_ptr<AudioChannel> music = Audio::CreateChannel("Music");
    std::unique_ptr<AudioChannel> effects = Audio::CreateChannel("SFX");
    // Decibels turn into gain as 10^(dB / 20), so -20 dB gives 0.1. Only the channel of that
    // category changes.
    Audio::Mixer().SetFloat("MusicVolume", -20.0F);
    EXPECT_NEAR(music->EffectiveGain(), 0.1F, 1e-6F);
    EXPECT_FLOAT_EQ(effects->EffectiveGain(), 1.0F);
    Audio::SetMuted(true);
    EXPECT_FLOAT_EQ(effects->EffectiveGain(), 0.0F);
    // The channels outlive the reset and must follow the state after it. A gain of 1 here needs
    // both the mixer level and the mute to be cleared.
    Audio::Reset();
    EXPECT_FLOAT_EQ(music->EffectiveGain(), 1.0F) << "reset brings the mixer back to 0 dB";
}

// Changes one thing of each kind before the reset, so a setting or a history that it left behind
// would be noticed.
TEST_F(AudioTest, ResetStartsAfresh) {
    Audio::SetMuted(true);
    Audio::SetPitch("Perfect", 1.3f);
    Audio::SetCategoryVolume("Music", 0.2f);
    Audio::Play("Jump");
    Audio::Reset();
    EXPECT_FALSE(Audio::IsMuted());
    EXPECT_FLOAT_EQ(Audio::GetPitch("Perfect"), 1.0f);
    EXPECT_FLOAT_EQ(Audio::GetCategoryVolume("Music"), 1.0f);
    ASSERT_NE(Audio::Recording(), nullptr);
    EXPECT_TRUE(Audio::Recording()->Played().empty());
}

}  // namespace
}  // namespace audio
