/*
 * Checks that losing window focus sets the time scale to 0 when the stored setting allows it, and
 * that regaining focus puts the earlier scale back. The tests report focus changes by hand and
 * read the scale from Time, which is shared state, as is the setting in Prefs. Scales other than 1
 * are used for running games, so a restore to a fixed 1 would be noticed.
 */
#include <optional>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/input/FocusPause.h"
#include "platform/engine/store/Prefs.h"
#include "platform/engine/time/Time.h"
#include "tests/support/EngineFixture.h"

namespace engine::input {
namespace {

class FocusPauseTest : public testsupport::EngineFixture {
  protected:
    FocusPause pause;
};

TEST_F(FocusPauseTest, TheSettingDecidesWhetherLosingFocusPauses) {
    const struct {
        const char* label;
        std::optional<int> stored;
        bool pauses;
        std::size_t warnings;
    } cases[] = {
        {"unset: on by default", std::nullopt, true, 0},
        {"on", 1, true, 0},
        {"off", 0, false, 0},
        {"not 0 or 1: the default, with a warning", 7, true, 1},
    };
    for (const auto& c : cases) {
        // The stored value outlives a round of the loop, so it is removed first; otherwise the
        // unset case could read an old one.
        Prefs::DeleteKey(FocusPause::kSettingKey);
        if (c.stored) {
            Prefs::SetInt(FocusPause::kSettingKey, *c.stored);
        }
        Time::SetTimeScale(1.25f);
        FocusPause focus;
        LogCapture capture;
        focus.SetWindowFocused(false);
        // The scale changes at once, but deltaTime is worked out per frame, so a frame has to run
        // before it can read 0.
        Frame();
        EXPECT_EQ(focus.hasPaused(), c.pauses) << c.label;
        EXPECT_FLOAT_EQ(Time::timeScale(), c.pauses ? 0.0f : 1.25f) << c.label;
        EXPECT_EQ(Time::deltaTime() == 0.0f, c.pauses) << c.label;
        EXPECT_EQ(capture.Count(FocusPause::kSettingKey, LogLevel::Warning), c.warnings) << c.label;
        focus.SetWindowFocused(true);
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.25f) << c.label;
        EXPECT_FALSE(focus.hasPaused()) << c.label;
    }
}

TEST_F(FocusPauseTest, TheSettingIsStoredAsOneOrZero) {
    FocusPause::SetSettingEnabled(false);
    // The fallback of -1 tells a stored 0 from a key that was not written.
    EXPECT_EQ(Prefs::GetInt(FocusPause::kSettingKey, -1), 0);
    EXPECT_FALSE(FocusPause::SettingEnabled());
    FocusPause::SetSettingEnabled(true);
    EXPECT_EQ(Prefs::GetInt(FocusPause::kSettingKey, -1), 1);
    EXPECT_TRUE(FocusPause::SettingEnabled());
}

TEST_F(FocusPauseTest, ReturningFocusRestoresTheScaleOfTheMoment) {
    Time::SetTimeScale(1.5f);
    pause.SetWindowFocused(false);
    Frames(3);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    pause.SetWindowFocused(true);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.5f);
    Frame();
    EXPECT_GT(Time::deltaTime(), 0.0f);
}

TEST_F(FocusPauseTest, AScaleSetWhileAwayIsLeftAlone) {
    Time::SetTimeScale(1.5f);
    pause.SetWindowFocused(false);
    // The scale is no longer the 0 that the pause set, so someone else has taken it over and 1.5
    // must not be put back over it.
    Time::SetTimeScale(0.5f);
    pause.SetWindowFocused(true);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
}

TEST_F(FocusPauseTest, ReportingTheSameFocusAgainChangesNothing) {
    Time::SetTimeScale(1.5f);
    pause.SetWindowFocused(true);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.5f) << "gaining focus it never lost";
    pause.SetWindowFocused(false);
    // The scale is already 0 here. Saving it again would replace the remembered 1.5, and the game
    // would stay stopped after focus returns.
    pause.SetWindowFocused(false);
    pause.SetWindowFocused(true);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.5f) << "the paused 0 must not be remembered";
    pause.SetWindowFocused(true);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.5f);
}

TEST_F(FocusPauseTest, APauseBegunIsUndoneEvenIfTheSettingChangesMeanwhile) {
    Time::SetTimeScale(2.0f);
    pause.SetWindowFocused(false);
    // Switching the setting off affects later focus losses only; the pause already begun still has
    // to be undone.
    FocusPause::SetSettingEnabled(false);
    pause.SetWindowFocused(true);
    EXPECT_FLOAT_EQ(Time::timeScale(), 2.0f);

    pause.SetWindowFocused(false);
    EXPECT_FLOAT_EQ(Time::timeScale(), 2.0f) << "now off";
    FocusPause::SetSettingEnabled(true);
    // Focus was lost while the setting was off, so there is no pause to undo and the scale stays
    // at 2, even though the setting is on again.
    pause.SetWindowFocused(true);
    EXPECT_FLOAT_EQ(Time::timeScale(), 2.0f);
}

TEST_F(FocusPauseTest, AGamePausedBeforeFocusGoesStaysPaused) {
    Time::SetTimeScale(0.0f);
    pause.SetWindowFocused(false);
    pause.SetWindowFocused(true);
    // The 0 belonged to the game before focus was lost, so returning focus must not start it
    // running.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
}

}  // namespace
}  // namespace engine::input
