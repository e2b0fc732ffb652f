#pragma once

#include <string_view>

namespace engine::input {

// Stops the game clock while the window is in the background: on losing focus, when the
// player's setting allows it, it remembers the time scale and sets it to 0; on regaining focus
// it puts the remembered scale back, unless something else set another scale meanwhile (that
// one is left alone). A scale still at 0 on return is taken to be its own.
//
// The window reports focus changes; reporting the same state again does nothing, so the
// window's focus can also be handed in every frame. Main thread.
class FocusPause {
  public:
    // Preference (int): 1 pauses on focus loss, 0 keeps the game running.
    static constexpr std::string_view kSettingKey = "pauseOnFocusLoss";
    static constexpr int kSettingDefault = 1;

    static bool SettingEnabled();
    static void SetSettingEnabled(bool enabled);

    void SetWindowFocused(bool focused);

    bool hasPaused() const { return pausing; }

  private:
    bool windowFocused = true;
    bool pausing = false;
    float rememberedScale = 1.0f;
};

}  // namespace engine::input
