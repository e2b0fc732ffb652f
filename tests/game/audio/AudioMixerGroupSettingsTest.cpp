/*
 * Checks how the on/off switch of a mixer group is loaded, saved and turned into a level, and how
 * the manager finds a switch by its group. The group name leads to both stores: "Music" belongs to
 * the save key isMusicOn and the mixer parameter MusicVolume. A switch reads them when it wakes,
 * so the tests prepare them before CreateSettings. Later changes go through ValueChanged, which
 * saves the choice at once and fades the level over half a second.
 */
#include <gtest/gtest.h>

#include "framework/saving/SaveManager.h"
#include "game/audio/AudioMixerGroupSettings.h"
#include "game/audio/AudioMixerGroupSettingsManager.h"
#include "platform/engine/Log.h"
#include "tests/game/audio/AudioFixture.h"

namespace Kestrow::Pelloran::Audio {
namespace {

using Framework::Saving::SaveManager;

class AudioMixerGroupSettingsTest : public testing::AudioFixture {
  protected:
    // The group has to be set while the object is inactive, because waking already uses it to find
    // the saved choice and the level.
    AudioMixerGroupSettings& CreateSettings(const char* group) {
        AudioMixerGroupSettings& settings = Prepare<AudioMixerGroupSettings>(group);
        settings.mixerGroup = group;
        Wake(settings);
        return settings;
    }
};

TEST_F(AudioMixerGroupSettingsTest, AtCreationTheSwitchIsReadOrSavedAndTheLevelApplied) {
    struct Case {
        const char* label;
        int saved;  // -1: no key yet
        float mixerLevel;
        bool isOn;
        int volumeOn;
        float applied;
    };
    // The level found is recorded as a whole number and that number is applied, so -3.4 becomes -3
    // in the mixer too. With the switch off, -6 is still recorded for later while the mixer goes
    // to -80.
    const Case cases[] = {
        {"first start", -1, 0.0F, true, 0, 0.0F},
        {"on, level rounded", 1, -3.4F, true, -3, -3.0F},
        {"switched off last time", 0, -6.0F, false, -6, -80.0F},
    };
    for (const Case& c : cases) {
        SaveManager::DeleteAll();
        if (c.saved >= 0) {
            SaveManager::Save(c.saved == 1, "isMusicOn");
        }
        audio::Audio::Mixer().SetFloat("MusicVolume", c.mixerLevel);
        AudioMixerGroupSettings& settings = CreateSettings("Music");
        EXPECT_EQ(settings.isOn, c.isOn) << c.label;
        EXPECT_EQ(settings.valueVolumeOn, c.volumeOn) << c.label;
        EXPECT_FLOAT_EQ(Level("MusicVolume"), c.applied) << c.label;
        // This holds for the first start as well: with no key present, the default of on is
        // written at creation.
        EXPECT_TRUE(SaveManager::Exists("isMusicOn")) << c.label;
        EXPECT_EQ(SaveManager::Load<bool>("isMusicOn"), c.isOn) << c.label;
        engine::Destroy(settings.gameObject());
        Frame();
    }
}

TEST_F(AudioMixerGroupSettingsTest, AGroupSwitchedOffFadesBackToItsRecordedLevel) {
    SaveManager::Save(false, "isSFXOn");
    AudioMixerGroupSettings& settings = CreateSettings("SFX");
    EXPECT_FLOAT_EQ(Level("SFXVolume"), -80.0F);
    Frame();
    settings.ValueChanged(true);
    EXPECT_TRUE(SaveManager::Load<bool>("isSFXOn"));
    EXPECT_FLOAT_EQ(Level("SFXVolume"), -77.0F)
        << "first step: -80 + 80 x (1/60) / 0.5 = -77.3, truncated towards zero";
    Frames(14);  // a quarter of a second
    // 15 steps with the one made by the call: -80 + 80 x 0.25 / 0.5 = -40.
    EXPECT_FLOAT_EQ(Level("SFXVolume"), -40.0F);
    Frames(15);
    EXPECT_FLOAT_EQ(Level("SFXVolume"), 0.0F);
    // The fade is complete after 30 steps; further frames must not push the level past 0.
    Frames(5);
    EXPECT_FLOAT_EQ(Level("SFXVolume"), 0.0F);

    settings.ValueChanged(false);
    Frames(40);
    EXPECT_FLOAT_EQ(Level("SFXVolume"), -80.0F);
    EXPECT_FALSE(SaveManager::Load<bool>("isSFXOn"));
}

TEST_F(AudioMixerGroupSettingsTest, AllFadesShareOneTagSoTheNewestStopsTheOther) {
    audio::Audio::Mixer().SetFloat("MusicVolume", 0.0F);
    AudioMixerGroupSettings& music = CreateSettings("Music");
    AudioMixerGroupSettings& effects = CreateSettings("SFX");
    Frame();
    music.ValueChanged(false);
    Frames(5);
    // The exact value is of no interest. Lying strictly between 0 and -80 shows that the fade was
    // still under way when the next one starts.
    const float stoppedAt = Level("MusicVolume");
    EXPECT_LT(stoppedAt, 0.0F);
    EXPECT_GT(stoppedAt, -80.0F);
    effects.ValueChanged(false);
    // Twice the length of a fade, so the music would have reached -80 by now had its fade gone on.
    Frames(60);
    EXPECT_FLOAT_EQ(Level("MusicVolume"), stoppedAt) << "the music fade stopped where it was";
    EXPECT_FLOAT_EQ(Level("SFXVolume"), -80.0F);
    EXPECT_FALSE(SaveManager::Load<bool>("isMusicOn")) << "the choice is kept all the same";
}

TEST_F(AudioMixerGroupSettingsTest, TheManagerFindsSwitchesByGroup) {
    AudioMixerGroupSettings& music = CreateSettings("Music");
    AudioMixerGroupSettings& effects = CreateSettings("SFX");
    AudioMixerGroupSettingsManager& manager = AudioMixerGroupSettingsManager::Instance();
    EXPECT_EQ(manager.GetMixerGroupSettings("Music"), &music);
    EXPECT_EQ(manager.GetMixerGroupSettings("SFX"), &effects);

    engine::LogCapture capture;
    EXPECT_EQ(manager.GetMixerGroupSettings("Voice"), nullptr);
    EXPECT_EQ(
        capture.Count("Mixer Group Settings 'Voice' does not exist!", engine::LogLevel::Error), 1u);
    engine::Destroy(music.gameObject());
    Frame();
    EXPECT_EQ(manager.GetMixerGroupSettings("Music"), nullptr) << "a destroyed switch is absent";
    // The quoted group name keeps the earlier error about 'Voice' out of this count.
    EXPECT_EQ(capture.Count("'Music' does not exist!", engine::LogLevel::Error), 1u);
}

}  // namespace
}  // namespace Kestrow::Pelloran::Audio
