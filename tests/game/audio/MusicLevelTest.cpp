/*
 * Follows the "MusicVolume" mixer parameter while two components compete for it: the music switch,
 * which turns the group on or off, and the controller, which slides the level between menu and
 * run. The tests call SlideVolume and ValueChanged directly and read the mixer after the frames
 * have settled. The rule they hold is that a slide is heard only while the switch is on, and that
 * switching on returns to the level of the latest slide.
 */
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "framework/saving/SaveManager.h"
#include "game/audio/AudioControllerCustom.h"
#include "game/audio/AudioMixerGroupSettings.h"
#include "game/audio/AudioMixerGroupSettingsManager.h"
#include "tests/game/audio/AudioFixture.h"

namespace Kestrow::Pelloran::Audio {
namespace {

using Framework::Saving::SaveManager;

constexpr float kOff = -80.0F;
constexpr float kMenu = -40.0F;  // the controller's lowMusicLevel
constexpr float kFull = 0.0F;
// Frames of 1/60 s that outlast both the switch's fade and the run's slide.
constexpr int kSettled = 90;

// The game scene's audio object: the music switch made first, then the controller, whose
// slides the run's start and end call.
class MusicLevelTest : public testing::AudioFixture {
  protected:
    // Both components are added and filled in while the object is inactive, so they wake together
    // with the group name and the clip in place.
    void Build() {
        engine::GameObject& object = engine::CreateGameObject("Audio");
        object.SetActive(false);
        object.AddComponent<AudioMixerGroupSettingsManager>();
        musicSwitch = &object.AddComponent<AudioMixerGroupSettings>();
        musicSwitch->mixerGroup = "Music";
        controller = &object.AddComponent<AudioControllerCustom>();
        // 1000 zero samples at 1000 per second make one second of silence.
        controller->music = audio::AudioClip::FromSamples(
            "music", kRate, 1, std::vector<std::int16_t>(static_cast<std::size_t>(kRate)));
        object.SetActive(true);
        Frame();
    }

    void RunStarts() {
        controller->SlideVolume(controller->lowMusicLevel, controller->maxLevel);
        Frames(kSettled);
    }
    void RunEnds() {
        controller->SlideVolume(controller->maxLevel, controller->lowMusicLevel);
        Frames(kSettled);
    }
    void Switch(bool on) {
        musicSwitch->ValueChanged(on);
        Frames(kSettled);
    }

    static constexpr int kRate = 1000;
    AudioMixerGroupSettings* musicSwitch = nullptr;
    AudioControllerCustom* controller = nullptr;
};

TEST_F(MusicLevelTest, MusicSwitchedOffStaysOffThroughRuns) {
    Build();
    EXPECT_FLOAT_EQ(Level("MusicVolume"), kMenu) << "the menu's music is low";
    Switch(false);
    EXPECT_FLOAT_EQ(Level("MusicVolume"), kOff);
    // Goes through two runs, so that a level wrongly remembered from the first run's end would
    // show in the second.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        RunStarts();
        EXPECT_FLOAT_EQ(Level("MusicVolume"), kOff) << "a run does not bring it back";
        RunEnds();
        EXPECT_FLOAT_EQ(Level("MusicVolume"), kOff);
    }
    Switch(true);
    EXPECT_FLOAT_EQ(Level("MusicVolume"), kMenu) << "on again, at the menu's level";
    RunStarts();
    EXPECT_FLOAT_EQ(Level("MusicVolume"), kFull) << "and full in a run";
}

TEST_F(MusicLevelTest, AFreshStartWithMusicSavedOffIsSilentUntilSwitchedOn) {
    // Has to be saved before Build, because the switch takes its starting state from the save as
    // it comes up.
    SaveManager::Save(false, "isMusicOn");
    Build();
    // The mixer is at -80 here, so a full level read back from it would be wrong; the controller
    // must still end up with 0.
    EXPECT_FLOAT_EQ(controller->maxLevel, kFull) << "the full level is the switch's on level";
    EXPECT_FLOAT_EQ(Level("MusicVolume"), kOff) << "silent in the menu";
    RunStarts();
    EXPECT_FLOAT_EQ(Level("MusicVolume"), kOff) << "and in a run";
    RunEnds();
    EXPECT_FLOAT_EQ(Level("MusicVolume"), kOff);
    Switch(true);
    EXPECT_FLOAT_EQ(Level("MusicVolume"), kMenu);
}

TEST_F(MusicLevelTest, SwitchingDuringARunFadesToTheRunsLevel) {
    Build();
    RunStarts();
    Switch(false);
    EXPECT_FLOAT_EQ(Level("MusicVolume"), kOff);
    Switch(true);
    EXPECT_FLOAT_EQ(Level("MusicVolume"), kFull);
    musicSwitch->ValueChanged(false);
    // 15 frames are a quarter of a second, somewhere inside the fade. The checks ask only for a
    // level strictly between the two ends, so they don't depend on the shape of the fade.
    Frames(15);
    const float halfway = Level("MusicVolume");
    EXPECT_LT(halfway, kFull);
    EXPECT_GT(halfway, kOff) << "the switch still fades";
    // Starts a slide towards -40 while the fade to -80 is still going; the fade's target must win.
    RunEnds();
    EXPECT_FLOAT_EQ(Level("MusicVolume"), kOff) << "a slide under a fade does not undo it";
}

TEST_F(MusicLevelTest, ASecondScenesSwitchTakesTheLiveSwitchsLevels) {
    Build();
    RunStarts();
    RunEnds();
    ASSERT_FLOAT_EQ(Level("MusicVolume"), kMenu);
    // A scene built again makes its own audio object, which gives way to the live one; its
    // switch must not take the menu's trimmed level for the music's full one.
    engine::GameObject& again = engine::CreateGameObject("Audio");
    auto& second = again.AddComponent<AudioMixerGroupSettings>();
    // The mixer stands at -40 at this moment. Had Setup taken that as the on level, valueVolumeOn
    // would differ from the first switch's and later runs would stay quiet.
    second.Setup("Music");
    EXPECT_EQ(second.valueVolumeOn, musicSwitch->valueVolumeOn);
    EXPECT_FLOAT_EQ(Level("MusicVolume"), kMenu);
    engine::Destroy(again);
    Frame();
    RunStarts();
    EXPECT_FLOAT_EQ(Level("MusicVolume"), kFull);
}

TEST_F(MusicLevelTest, WithoutASwitchTheSlidesWriteTheMixer) {
    AudioControllerCustom& alone = Prepare<AudioControllerCustom>("AudioController");
    Wake(alone);
    Frame();
    EXPECT_FLOAT_EQ(Level("MusicVolume"), kMenu);
    // -6 is neither the menu nor the full level, so reading it back shows that the slide's own
    // target reached the mixer.
    alone.SlideVolume(kMenu, -6.0F);
    Frames(kSettled);
    EXPECT_FLOAT_EQ(Level("MusicVolume"), -6.0F);
}

}  // namespace
}  // namespace Kestrow::Pelloran::Audio
