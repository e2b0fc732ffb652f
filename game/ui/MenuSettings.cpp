/*
 * Connects the settings screen's toggles to sound, music, vibration and focus pause, and its
 * buttons to the store and social pages. The toggles are first set from the stored state and then
 * wired, and they are set again each time the menu opens. Each listener's id is kept in a Wiring
 * so that OnDestroy can remove it. The social buttons open a page address at once and a web
 * address after a delay.
 */
#include "game/ui/MenuSettings.h"

#include "game/audio/AudioMixerGroupSettings.h"
#include "game/haptics/VibrationManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/input/FocusPause.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/services/ExternalLinks.h"
#include "platform/services/StoreLink.h"

namespace Kestrow::Pelloran::UI {

using Haptics::VibrationManager;

void MenuSettings::Start() {
    MenuScreenBase::Start();
    RefreshToggles();
    Wire(SFX_toggle, &MenuSettings::OnButtonPressedSound, sfxWiring);
    Wire(Music_toggle, &MenuSettings::OnButtonPressedMusic, musicWiring);
    Wire(Vibration_toggle, &MenuSettings::OnButtonPressedVibration, vibrationWiring);
    Wire(FocusPause_toggle, &MenuSettings::OnButtonPressedFocusPause, focusPauseWiring);
}

void MenuSettings::OnMenuOpen() {
    RefreshToggles();
}

// The listeners capture this component, so they must be removed before it goes, as a toggle may
// outlive it.
void MenuSettings::OnDestroy() {
    Unwire(sfxWiring);
    Unwire(musicWiring);
    Unwire(vibrationWiring);
    Unwire(focusPauseWiring);
}

// Values are set without notifying, so showing a setting does not call the handler that would
// change it. A toggle whose source is missing keeps its look.
void MenuSettings::RefreshToggles() {
    if (engine::ui::Toggle* toggle = SFX_toggle.get(); toggle && SFX_mixerGroupSettings) {
        toggle->SetIsOnWithoutNotify(SFX_mixerGroupSettings->isOn);
    }
    if (engine::ui::Toggle* toggle = Music_toggle.get(); toggle && Music_mixerGroupSettings) {
        toggle->SetIsOnWithoutNotify(Music_mixerGroupSettings->isOn);
    }
    if (engine::ui::Toggle* toggle = Vibration_toggle.get();
        toggle && VibrationManager::InstanceExists()) {
        toggle->SetIsOnWithoutNotify(VibrationManager::Instance().vibrationsActive);
    }
    if (engine::ui::Toggle* toggle = FocusPause_toggle.get()) {
        toggle->SetIsOnWithoutNotify(engine::input::FocusPause::SettingEnabled());
    }
}

void MenuSettings::OnButtonPressedSound(bool value) {
    if (Audio::AudioMixerGroupSettings* settings = SFX_mixerGroupSettings.get()) {
        settings->ValueChanged(value);
    }
}

void MenuSettings::OnButtonPressedMusic(bool value) {
    if (Audio::AudioMixerGroupSettings* settings = Music_mixerGroupSettings.get()) {
        settings->ValueChanged(value);
    }
}

void MenuSettings::OnButtonPressedVibration(bool value) {
    if (!VibrationManager::InstanceExists()) {
        return;
    }
    // The manager only flips its switch; the toggle says where it should end up.
    VibrationManager& vibration = VibrationManager::Instance();
    // Flipping without this check would invert the result whenever the two already agree: with
    // both on, it would switch vibration off.
    if (vibration.vibrationsActive != value) {
        vibration.ToggleActive();
    }
}

void MenuSettings::OnButtonPressedFocusPause(bool value) {
    engine::input::FocusPause::SetSettingEnabled(value);
}

void MenuSettings::OnButtonPressedRateUs() {
    if (bundleIdentifier.empty()) {
        engine::Log::Warning("MenuSettings: no bundle identifier; the store page stays closed");
        return;
    }
    services::StoreLink::OpenStorePage(bundleIdentifier);
}

void MenuSettings::OnButtonPressedLikeUs() {
    OpenAddress(FacebookPage, "FacebookPage");
    // The web address is queued whether or not the page address was set; OpenAddress checks each
    // one by itself.
    Invoke("OpenFacebookURL", kLikeUsWebDelay, [this] { OpenAddress(FacebookURL, "FacebookURL"); });
}

void MenuSettings::OnButtonPressedFollowUs() {
    OpenAddress(TwitterPage, "TwitterPage");
    Invoke("OpenTwitterURL", kFollowUsWebDelay, [this] { OpenTwitterUrlUnlessLeft(); });
}

void MenuSettings::OnApplicationPause(bool paused) {
    if (paused) {
        // Remembers that the app was paused, which OpenTwitterUrlUnlessLeft reads when its delay
        // is over.
        hasLeftApp = true;
    }
}

void MenuSettings::OpenTwitterUrlUnlessLeft() {
    if (hasLeftApp) {
        // The flag is used up by the skip, so one pause holds back a single web address and not
        // every later one.
        hasLeftApp = false;
        return;
    }
    OpenAddress(TwitterURL, "TwitterURL");
}

// Takes the handler as a member pointer so that one routine serves all four toggles. A missing
// toggle leaves the wiring empty.
void MenuSettings::Wire(const engine::Ref<engine::ui::Toggle>& toggle,
                        void (MenuSettings::*handler)(bool), Wiring& wiring) {
    // Dropping the earlier listener first keeps a repeated Wire from calling the handler twice per
    // change.
    Unwire(wiring);
    if (engine::ui::Toggle* target = toggle.get()) {
        wiring.toggle = toggle;
        wiring.id = target->onValueChanged.AddListener(
            [this, handler](bool value) { (this->*handler)(value); });
    }
}

void MenuSettings::Unwire(Wiring& wiring) {
    if (engine::ui::Toggle* target = wiring.toggle.get()) {
        target->onValueChanged.RemoveListener(wiring.id);
    }
    // With the reference cleared, a second Unwire finds no toggle and does nothing.
    wiring.toggle.Reset();
}

// An empty address is logged under the field name given in `what`, which tells the maintainer
// which one to fill in.
void MenuSettings::OpenAddress(const std::string& address, std::string_view what) {
    if (address.empty()) {
        engine::Log::Warning("MenuSettings: {} is not set; nothing opened", what);
        return;
    }
    services::ExternalLinks::OpenUrl(address);
}

}  // namespace Kestrow::Pelloran::UI
