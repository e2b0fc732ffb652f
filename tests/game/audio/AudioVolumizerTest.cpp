/*
 * Checks that the volumizer keeps its stored mute preference, the toolkit's mute state and the
 * category volumes in step. Each test builds the component through CreateVolumizer, acts on it,
 * and reads the outcome from the static Audio and Prefs interfaces instead of from the component.
 * Fades move on only as the test runs frames, so the frame counts decide at which point of a fade
 * a level is read.
 */
#include <gtest/gtest.h>

#include "game/audio/AudioVolumizer.h"
#include "platform/engine/store/Prefs.h"
#include "tests/game/audio/AudioFixture.h"

namespace Kestrow::Pelloran::Audio {
namespace {

class AudioVolumizerTest : public testing::AudioFixture {
  protected:
    AudioVolumizer& CreateVolumizer() {
        AudioVolumizer& volumizer = Prepare<AudioVolumizer>("Volumizer");
        Wake(volumizer);
        Frame();
        return volumizer;
    }
};

TEST_F(AudioVolumizerTest, TheSavedMuteIsAppliedAtStart) {
    const int stored[] = {-1, 0, 1};
    for (const int value : stored) {
        engine::Prefs::DeleteAll();
        // -1 leaves the key out altogether; the component is then expected to start with sound on
        // and to write 0 itself.
        if (value >= 0) {
            engine::Prefs::SetInt("PPMuteAudio", value);
        }
        AudioVolumizer& volumizer = CreateVolumizer();
        EXPECT_EQ(AudioVolumizer::instance.get(), &volumizer);
        EXPECT_EQ(audio::Audio::IsMuted(), value == 1) << value;
        EXPECT_EQ(engine::Prefs::GetInt("PPMuteAudio", -1), value == 1 ? 1 : 0) << value;
        // The next pass expects its own volumizer to be the instance, so this one has to be gone
        // first.
        engine::Destroy(volumizer.gameObject());
        Frame();
    }
}

TEST_F(AudioVolumizerTest, MuteMuteAudioAndToggleKeepPreferenceAndToolkitTogether) {
    AudioVolumizer& volumizer = CreateVolumizer();
    struct Step {
        const char* label;
        void (*act)(AudioVolumizer&);
        bool muted;
    };
    const Step steps[] = {
        {"Mute(true)", [](AudioVolumizer& v) { v.Mute(true); }, true},
        {"Mute(false)", [](AudioVolumizer& v) { v.Mute(false); }, false},
        {"MuteAudio(false) means sound off", [](AudioVolumizer& v) { v.MuteAudio(false); }, true},
        {"MuteAudio(true) means sound on", [](AudioVolumizer& v) { v.MuteAudio(true); }, false},
        {"ToggleMute from on", [](AudioVolumizer& v) { v.ToggleMute(); }, true},
        {"ToggleMute from off", [](AudioVolumizer& v) { v.ToggleMute(); }, false},
    };
    for (const Step& step : steps) {
        step.act(volumizer);
        EXPECT_EQ(audio::Audio::IsMuted(), step.muted) << step.label;
        EXPECT_EQ(engine::Prefs::GetInt("PPMuteAudio", -1), step.muted ? 1 : 0) << step.label;
    }
}

TEST_F(AudioVolumizerTest, CategoryVolumesGoSoftAndFadeBetweenSoftAndFull) {
    AudioVolumizer& volumizer = CreateVolumizer();
    volumizer.SetVolumeLow("Music");
    EXPECT_FLOAT_EQ(audio::Audio::GetCategoryVolume("Music"), 0.4F);
    EXPECT_FLOAT_EQ(audio::Audio::GetCategoryVolume("SFX"), 1.0F);

    volumizer.IncreaseVolume("Music");
    // The midpoint of 0.4 and 1.0 is 0.7, reached after about 14 frames; 20 more outlast the fade.
    Frames(14);
    EXPECT_NEAR(audio::Audio::GetCategoryVolume("Music"), 0.7F, 0.01F);
    Frames(20);
    EXPECT_FLOAT_EQ(audio::Audio::GetCategoryVolume("Music"), 1.0F);

    volumizer.DecreaseVolume("Music");
    Frames(14);
    EXPECT_NEAR(audio::Audio::GetCategoryVolume("Music"), 0.7F, 0.01F);
    // Starts while the decrease is still near 0.7. If that older fade kept running, it would pull
    // the level back towards 0.4.
    volumizer.IncreaseVolume("Music");
    Frames(40);
    EXPECT_FLOAT_EQ(audio::Audio::GetCategoryVolume("Music"), 1.0F)
        << "the newer fade replaced the older";
}

}  // namespace
}  // namespace Kestrow::Pelloran::Audio
