/*
 * Checks the game's audio controller: music with an intro and a loop, five effect channels, mute
 * switches, and volume slides on the mixer. CreateController supplies silent clips made in code,
 * wakes the controller and runs one frame, so each test starts with the music already playing. The
 * tests then call the sound methods and read clip, pitch, volume and position back from the
 * channels. Preferences, the mixer and the static controller and player instances are shared state
 * that the tests set or clear themselves.
 */
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "game/audio/AudioControllerCustom.h"
#include "game/gameplay/Player.h"
#include "platform/engine/store/Prefs.h"
#include "tests/game/audio/AudioFixture.h"

namespace Kestrow::Pelloran::Audio {
namespace {

constexpr int kRate = 1000;

// The samples are value-initialised to zero, which is silence. One channel at kRate makes the
// length easy to work out: 0.5 s is 500 samples.
std::shared_ptr<const audio::AudioClip> SilentClip(const char* name, double seconds) {
    return audio::AudioClip::FromSamples(
        name, kRate, 1, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * kRate)));
}

class AudioControllerCustomTest : public testing::AudioFixture {
  protected:
    // A controller whose clips are all made in code; the music is 10 s long.
    AudioControllerCustom& CreateController() {
        // The clips are assigned between Prepare and Wake so that they are in place when the
        // controller starts up and plays its music.
        AudioControllerCustom& controller = Prepare<AudioControllerCustom>("AudioController");
        controller.music = SilentClip("music", 10.0);
        for (auto* clip :
             {&controller.characterLand1, &controller.characterLand2, &controller.characterDeath,
              &controller.characterJump, &controller.scoreIndicatorAveragePrevious,
              &controller.scoreIndicatorHighscore, &controller.scoreIndicatorTodaysBest,
              &controller.perfectJump, &controller.currencyGet}) {
            *clip = SilentClip("effect", 0.5);
        }
        Wake(controller);
        Frame();
        return controller;
    }
};

TEST_F(AudioControllerCustomTest, TheAudioEnabledPreferenceMutesBothAtStart) {
    struct Case {
        const char* label;
        int stored;  // -1: never stored
        bool muted;
    };
    // A missing preference counts as enabled, so a first start has sound.
    const Case cases[] = {{"first start", -1, false}, {"enabled", 1, false}, {"disabled", 0, true}};
    for (const Case& c : cases) {
        // Cleared for each case, since the value stored by the one before would otherwise still be
        // there.
        engine::Prefs::DeleteAll();
        if (c.stored >= 0) {
            engine::Prefs::SetInt("audioEnabled", c.stored);
        }
        AudioControllerCustom& controller = CreateController();
        EXPECT_EQ(controller.MusicIsMute(), c.muted) << c.label;
        EXPECT_EQ(controller.SFXIsMute(), c.muted) << c.label;
        EXPECT_EQ(controller.musicSource->mute(), c.muted) << c.label;
        for (auto* channel :
             {&controller.sfxSource1, &controller.sfxSource2, &controller.sfxSource3,
              &controller.sfxSource4, &controller.sfxSource5}) {
            EXPECT_EQ((*channel)->mute(), c.muted) << c.label;
        }
        // The old controller has to be gone before the next pass creates another, because a second
        // one beside a living first is removed with its object. The frame lets the destruction
        // take effect.
        engine::Destroy(controller.gameObject());
        Frame();
    }

    // The last case left the preference at 0, so this controller starts with music and effects
    // both muted.
    AudioControllerCustom& controller = CreateController();
    controller.MuteSFX(false);
    EXPECT_EQ(engine::Prefs::GetInt("audioEnabled", -1), 1) << "unmuting effects enables audio";
    EXPECT_FALSE(controller.sfxSource3->mute());
    EXPECT_TRUE(controller.MusicIsMute()) << "the music has a switch of its own";
    controller.MuteSFX(true);
    EXPECT_EQ(engine::Prefs::GetInt("audioEnabled", -1), 0);
    controller.MuteMusic(false);
    EXPECT_FALSE(controller.musicSource->mute());
    EXPECT_EQ(engine::Prefs::GetInt("audioEnabled", -1), 0) << "the music switch is not kept";
}

TEST_F(AudioControllerCustomTest, TheMusicPlaysOnceWholeThenLoopsWithoutItsIntro) {
    AudioControllerCustom& controller = CreateController();
    audio::AudioChannel& music = *controller.musicSource;
    ASSERT_TRUE(music.isPlaying());
    // Together with the frame run in CreateController this makes 594 frames, or 594 / 60 = 9.9 s.
    Frames(593);  // 9.9 s after the first frame
    EXPECT_NEAR(music.time(), 9.9F, 0.02F) << "the intro is heard the first time";
    // Nine more frames reach 10.05 s, past the end of the 10 s clip. The position is then about
    // 0.05 s beyond the loop start, not near zero.
    Frames(9);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_GE(music.time(), AudioControllerCustom::kMusicLoopStart);
    EXPECT_LT(music.time(), AudioControllerCustom::kMusicLoopStart + 0.1F);
    // The loop body is 10 - 1.084 = 8.916 s; one more lap comes back to the loop start.
    Frames(530);
    // 530 frames add about 8.83 s to roughly 1.13, giving 9.97, just short of the end. The next 6
    // frames add 0.1 s and wrap around again.
    EXPECT_GT(music.time(), 9.8F);
    Frames(6);
    EXPECT_LT(music.time(), AudioControllerCustom::kMusicLoopStart + 0.1F);
    EXPECT_TRUE(music.isPlaying());
}

TEST_F(AudioControllerCustomTest, TheMusicStartsLowAndOnlyOneControllerLives) {
    // Set before the controller exists, because it takes the mixer's level at start-up as its
    // maxLevel and then lowers the music to -40.
    audio::Audio::Mixer().SetFloat("MusicVolume", -3.0F);
    AudioControllerCustom& controller = CreateController();
    EXPECT_EQ(AudioControllerCustom::instance.get(), &controller);
    EXPECT_FLOAT_EQ(controller.maxLevel, -3.0F);
    EXPECT_FLOAT_EQ(Level("MusicVolume"), -40.0F);
    EXPECT_EQ(controller.musicGroup, 0);

    // A Ref turns false once its object is destroyed, so it can still be tested after the frame
    // below, where a plain reference would dangle.
    const engine::Ref<AudioControllerCustom> second =
        &Prepare<AudioControllerCustom>("AudioController");
    Wake(*second);
    Frame();
    EXPECT_EQ(AudioControllerCustom::instance.get(), &controller);
    EXPECT_FALSE(static_cast<bool>(second)) << "the second controller went with its object";
}

TEST_F(AudioControllerCustomTest, ThePerfectChimeClimbsAlongTheStreakUpToAnOctave) {
    AudioControllerCustom& controller = CreateController();
    engine::GameObject& character = engine::CreateGameObject("Player");
    character.SetActive(false);
    Gameplay::Player& player = character.AddComponent<Gameplay::Player>();
    // Assigned by hand while the character stays inactive. SoundPerfect finds the streak through
    // this static pointer.
    Gameplay::Player::Instance = &player;
    struct Case {
        int total;
        float pitch;
    };
    // The pitch rises 0.05 for each jump past the second: a total of 12 gives 1 + 10 * 0.05 = 1.5.
    // At 22 it reaches 2.0, and 40, which would give 2.9, is held there.
    const Case cases[] = {{2, 1.0F}, {3, 1.05F}, {12, 1.5F}, {22, 2.0F}, {40, 2.0F}};
    for (const Case& c : cases) {
        player.PerfectJumpTotal = c.total;
        controller.SoundPerfect();
        EXPECT_NEAR(controller.sfxSource4->pitch(), c.pitch, 1e-5F) << c.total;
        EXPECT_TRUE(controller.sfxSource4->isPlaying()) << c.total;
        EXPECT_EQ(controller.sfxSource4->clip(), controller.perfectJump);
    }
    // Besides setting up the last check, this keeps the static pointer from outliving the
    // character made in this test.
    Gameplay::Player::Instance = nullptr;
    controller.SoundPerfect();
    EXPECT_FLOAT_EQ(controller.sfxSource4->pitch(), 1.0F) << "no character: the plain chime";
}

TEST_F(AudioControllerCustomTest, EachSoundHasItsChannelClipAndVariation) {
    AudioControllerCustom& controller = CreateController();
    controller.characterLand2 = SilentClip("land2", 0.5);
    // A fixed seed makes the 400 draws the same on each run, so the count checked below cannot
    // vary by chance.
    controller.random().InitState(7);
    int second = 0;
    constexpr int kLandings = 400;
    for (int i = 0; i < kLandings; ++i) {
        controller.SoundLand();
        const audio::AudioChannel& channel = *controller.sfxSource3;
        EXPECT_GE(channel.volume(), controller.CharacterLandVolumeMin);
        EXPECT_LE(channel.volume(), controller.CharacterLandVolumeMax);
        EXPECT_GE(channel.pitch(), controller.CharacterLandPitchMin);
        EXPECT_LE(channel.pitch(), controller.CharacterLandPitchMax);
        second += channel.clip() == controller.characterLand2 ? 1 : 0;
    }
    // A quarter of 400 is 100, and the bounds allow from 51 to 149.
    EXPECT_GT(second, kLandings / 8) << "about a quarter of the landings";
    EXPECT_LT(second, kLandings * 3 / 8);

    controller.SoundJump();
    EXPECT_EQ(controller.sfxSource2->clip(), controller.characterJump);
    EXPECT_LE(controller.sfxSource2->pitch(), controller.CharacterJumpPitchMax);
    // Death shares its channel with the jump, whose pitch varies, so it has to set pitch and
    // volume back to 1 as well as change the clip.
    controller.SoundDeath();
    EXPECT_EQ(controller.sfxSource2->clip(), controller.characterDeath);
    EXPECT_FLOAT_EQ(controller.sfxSource2->pitch(), 1.0F);
    EXPECT_FLOAT_EQ(controller.sfxSource2->volume(), 1.0F);
    controller.SoundCoin();
    EXPECT_EQ(controller.sfxSource5->clip(), controller.currencyGet);
    EXPECT_TRUE(controller.sfxSource5->isPlaying());

    const auto clip = SilentClip("any", 0.2);
    controller.PlayClipGroup1(clip);
    EXPECT_EQ(controller.sfxSource1->clip(), clip);
    EXPECT_TRUE(controller.sfxSource1->isPlaying());
}

TEST_F(AudioControllerCustomTest, IndicatorSoundsFollowTheMarkersKind) {
    AudioControllerCustom& controller = CreateController();
    // CreateController names all the effect clips "effect", so these three get names of their own
    // for the comparison below.
    controller.scoreIndicatorAveragePrevious = SilentClip("averagePrevious", 0.5);
    controller.scoreIndicatorTodaysBest = SilentClip("todaysBest", 0.5);
    controller.scoreIndicatorHighscore = SilentClip("highscore", 0.5);
    struct Case {
        int stat;
        const char* clip;
    };
    // Kinds 1 and 2 share a clip and 3 has its own. The others tried here, 0 and 4 to 6, use the
    // highscore clip.
    const Case cases[] = {{0, "highscore"},  {1, "averagePrevious"}, {2, "averagePrevious"},
                          {3, "todaysBest"}, {4, "highscore"},       {5, "highscore"},
                          {6, "highscore"}};
    for (const Case& c : cases) {
        // Left off its normal value on purpose, so that reading 1.0 afterwards proves
        // SoundIndicator resets the pitch.
        controller.sfxSource1->SetPitch(1.5F);
        controller.SoundIndicator(c.stat);
        EXPECT_EQ(controller.sfxSource1->clip()->name(), c.clip) << c.stat;
        EXPECT_FLOAT_EQ(controller.sfxSource1->pitch(), 1.0F) << c.stat;
    }
}

TEST_F(AudioControllerCustomTest, SlideVolumeMovesTheMusicLevelOverTheTransition) {
    AudioControllerCustom& controller = CreateController();
    // The slide takes 60 steps and the first happens inside the call: 40 / 60 = 0.67 up from -40.
    // The 29 frames that follow complete 30 steps, which is halfway at -20, and the next 31 go one
    // past the end to show that the level stops at its target.
    controller.SlideVolume(-40.0F, 0.0F);
    EXPECT_NEAR(Level("MusicVolume"), -40.0F + 40.0F / 60.0F, 0.01F) << "the first step is now";
    Frames(29);
    EXPECT_NEAR(Level("MusicVolume"), -20.0F, 0.1F);
    Frames(31);
    EXPECT_FLOAT_EQ(Level("MusicVolume"), 0.0F);
    controller.SlideVolume(0.0F, -40.0F);
    Frames(15);
    // Starts while the slide to -40 is still under way. If that one kept running, it would pull
    // the level below the -30 expected here.
    controller.SlideVolume(-10.0F, -30.0F);
    Frames(60);
    EXPECT_FLOAT_EQ(Level("MusicVolume"), -30.0F) << "a new slide replaces the running one";
}

}  // namespace
}  // namespace Kestrow::Pelloran::Audio
