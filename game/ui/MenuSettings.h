#pragma once

#include <string>
#include <string_view>

#include "framework/menu/MenuScreenBase.h"
#include "platform/engine/CallbackList.h"
#include "platform/engine/Ref.h"

namespace engine::ui {
class Toggle;
}  // namespace engine::ui

namespace Kestrow::Pelloran::Audio {
class AudioMixerGroupSettings;
}  // namespace Kestrow::Pelloran::Audio

namespace Kestrow::Pelloran::UI {

// The settings screen: the music, effects and vibration switches, the pause-on-focus-loss
// preference, and the rate / like / follow buttons.
//
// The screen wires its own toggles when it starts (scene code only hands them over): each
// toggle shows its switch's state, again whenever the screen opens, and a flip goes to the
// switch, which keeps it (the audio switches in the save file, the focus preference in the
// preference store; vibration lasts until the game closes). A toggle left empty is skipped.
//
// The social buttons open designer-set addresses through the system's URL handler; an
// address left empty opens nothing and says so in the log.
class MenuSettings : public Framework::Menu::MenuScreenBase {
  public:
    // The identifier the store knows this game by.
    static constexpr std::string_view kBundleIdentifier = "com.kestrow.pelloran";
    // Seconds between opening the social app's page and its web page.
    static constexpr float kLikeUsWebDelay = 0.3F;
    // Seconds after opening the social app's page before the web page is opened instead,
    // unless the game was left meanwhile (the app took over).
    static constexpr float kFollowUsWebDelay = 1.0F;

    void Start() override;
    void OnMenuOpen() override;
    void OnDestroy() override;

    // Shows every switch's current state on its toggle, without telling the switches.
    void RefreshToggles();

    void OnButtonPressedSound(bool value);
    void OnButtonPressedMusic(bool value);
    void OnButtonPressedVibration(bool value);
    void OnButtonPressedFocusPause(bool value);
    void OnButtonPressedRateUs();
    void OnButtonPressedLikeUs();
    void OnButtonPressedFollowUs();
    // Told by the application when it goes to the background (true) and comes back.
    void OnApplicationPause(bool paused);

    // Designer fields.
    engine::Ref<Audio::AudioMixerGroupSettings> SFX_mixerGroupSettings;
    engine::Ref<Audio::AudioMixerGroupSettings> Music_mixerGroupSettings;
    engine::Ref<engine::ui::Toggle> SFX_toggle;
    engine::Ref<engine::ui::Toggle> Music_toggle;
    engine::Ref<engine::ui::Toggle> Vibration_toggle;
    engine::Ref<engine::ui::Toggle> FocusPause_toggle;
    // Web and app addresses of the game's social pages.
    std::string TwitterURL;
    std::string TwitterPage;
    std::string FacebookURL;
    std::string FacebookPage;
    std::string bundleIdentifier{kBundleIdentifier};
    bool hasLeftApp = false;

  private:
    struct Wiring {
        engine::Ref<engine::ui::Toggle> toggle;
        engine::CallbackList<bool>::Id id = 0;
    };

    void Wire(const engine::Ref<engine::ui::Toggle>& toggle, void (MenuSettings::*handler)(bool),
              Wiring& wiring);
    static void Unwire(Wiring& wiring);
    static void OpenAddress(const std::string& address, std::string_view what);
    void OpenTwitterUrlUnlessLeft();

    Wiring sfxWiring;
    Wiring musicWiring;
    Wiring vibrationWiring;
    Wiring focusPauseWiring;
};

}  // namespace Kestrow::Pelloran::UI
