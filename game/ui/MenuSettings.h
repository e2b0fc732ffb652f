#pragma once

#include <string>
#include <string_view>

#include "framework/menu/MenuScreenBase.h"
#include "platform/engine/CallbackList.h"
#include "platform/engine/Ref.h"

namespace engine::ui {
class Button;
class RectTransform;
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
// The social buttons open designer-set addresses through the system's URL handler. A
// button whose addresses are all empty (Rate us: no bundle identifier, while the game is in
// no store) is hidden when the screen starts: the shown ones are centred in their row, and
// a row left empty closes up, the card shrinking with it. A click on a hidden one (from
// code) still opens nothing and says so in the log.
//
// Wiring: `RateUs_button`, `LikeUs_button` and `FollowUs_button` (optional) are the three
// buttons, side by side in one row, anchored at the top of their card (their parent), as is
// everything below them.
class MenuSettings : public Framework::Menu::MenuScreenBase {
  public:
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
    // Hides the social buttons that have nowhere to go and lays out the rest (once).
    void LayOutLinks();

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
    // The identifier the store knows this game by; empty while the game is in no store.
    std::string bundleIdentifier;
    engine::Ref<engine::ui::Button> RateUs_button;
    engine::Ref<engine::ui::Button> LikeUs_button;
    engine::Ref<engine::ui::Button> FollowUs_button;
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
    static void CloseUpRow(engine::ui::RectTransform& inRow, float rowY);
    void OpenTwitterUrlUnlessLeft();

    bool linksLaidOut = false;
    Wiring sfxWiring;
    Wiring musicWiring;
    Wiring vibrationWiring;
    Wiring focusPauseWiring;
};

}  // namespace Kestrow::Pelloran::UI
