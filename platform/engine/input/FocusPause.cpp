/*
 * Turns focus changes into edits of the global time scale. SetWindowFocused reads the preference
 * only at the moment focus is lost; from then on the pausing flag decides whether the return
 * undoes anything, so switching the setting off in the background still lets the old scale come
 * back.
 */
#include "platform/engine/input/FocusPause.h"

#include "platform/engine/Log.h"
#include "platform/engine/store/Prefs.h"
#include "platform/engine/time/Time.h"

namespace engine::input {
namespace {

constexpr float kPausedScale = 0.0f;

}  // namespace

bool FocusPause::SettingEnabled() {
    const int value = Prefs::GetInt(kSettingKey, kSettingDefault);
    if (value != 0 && value != 1) {
        Log::Warning("FocusPause: {} holds {}, expected 0 or 1; on, as by default", kSettingKey,
                     value);
        return kSettingDefault != 0;
    }
    return value != 0;
}

void FocusPause::SetSettingEnabled(bool enabled) {
    Prefs::SetInt(kSettingKey, enabled ? 1 : 0);
}

void FocusPause::SetWindowFocused(bool focused) {
    if (focused == windowFocused) {
        return;
    }
    windowFocused = focused;
    if (!focused) {
        if (SettingEnabled()) {
            // Saved before it is overwritten: a game running at 0.5 returns to 0.5.
            rememberedScale = Time::timeScale();
            Time::SetTimeScale(kPausedScale);
            pausing = true;
        }
        return;
    }
    if (!pausing) {
        return;
    }
    pausing = false;
    // Exact compare: the scale is the very value set above unless someone replaced it.
    if (Time::timeScale() == kPausedScale) {
        Time::SetTimeScale(rememberedScale);
    }
}

}  // namespace engine::input
