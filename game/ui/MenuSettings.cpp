/*
 * Carries state between the switches and their toggles in both directions: RefreshToggles copies
 * it onto the toggles, and the listeners added by Wire hand a flip back to the audio settings, the
 * vibration manager or the focus setting. Start adds those listeners and OnDestroy takes them off.
 * The link row is arranged once, from which addresses are filled in. The follow button's delayed
 * second step depends on hasLeftApp, which OnApplicationPause sets.
 */
#include "game/ui/MenuSettings.h"

#include <algorithm>
#include <array>
#include <vector>

#include <glm/vec2.hpp>

#include "game/audio/AudioMixerGroupSettings.h"
#include "game/haptics/VibrationManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/input/FocusPause.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/services/ExternalLinks.h"
#include "platform/services/StoreLink.h"

namespace Kestrow::Pelloran::UI {

using Haptics::VibrationManager;

void MenuSettings::Start() {
    MenuScreenBase::Start();
    LayOutLinks();
    RefreshToggles();
    Wire(SFX_toggle, &MenuSettings::OnButtonPressedSound, sfxWiring);
    Wire(Music_toggle, &MenuSettings::OnButtonPressedMusic, musicWiring);
    Wire(Vibration_toggle, &MenuSettings::OnButtonPressedVibration, vibrationWiring);
    Wire(FocusPause_toggle, &MenuSettings::OnButtonPressedFocusPause, focusPauseWiring);
}

void MenuSettings::OnMenuOpen() {
    RefreshToggles();
}

// The listeners hold a plain `this`, so a toggle that outlived the screen would call into a
// destroyed object if they stayed attached.
void MenuSettings::OnDestroy() {
    Unwire(sfxWiring);
    Unwire(musicWiring);
    Unwire(vibrationWiring);
    Unwire(focusPauseWiring);
}

// A toggle whose audio settings or vibration manager is missing keeps the state it already shows.
// Setting without notifying matters because a refresh would otherwise run the listeners as if the
// player had flipped the toggle.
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

void MenuSettings::LayOutLinks() {
    if (linksLaidOut) {
        return;
    }
    // The layout must not run twice. After a row has closed up, the piece moved to the row's
    // height would be skipped as level with it, and the next piece would be raised onto the same
    // spot.
    linksLaidOut = true;
    struct Link {
        engine::ui::Button* button;
        bool hasAddress;
    };
    const std::array<Link, 3> links = {{
        {RateUs_button.get(), !bundleIdentifier.empty()},
        {LikeUs_button.get(), !FacebookPage.empty() || !FacebookURL.empty()},
        {FollowUs_button.get(), !TwitterPage.empty() || !TwitterURL.empty()},
    }};
    // `slots` holds the whole row, hidden buttons included, because the spacing and centre come
    // from the original row; `shown` is the part that gets placed. A missing button counts in
    // neither.
    std::vector<engine::ui::RectTransform*> slots;
    std::vector<engine::ui::RectTransform*> shown;
    for (const Link& link : links) {
        if (link.button == nullptr) {
            continue;
        }
        auto* rect = link.button->GetComponent<engine::ui::RectTransform>();
        if (rect == nullptr) {
            continue;
        }
        slots.push_back(rect);
        link.button->gameObject().SetActive(link.hasAddress);
        if (link.hasAddress) {
            shown.push_back(rect);
        }
    }
    // With no buttons, or none hidden, the designer's positions stay untouched.
    if (slots.empty() || shown.size() == slots.size()) {
        return;
    }
    const auto byX = [](const engine::ui::RectTransform* a, const engine::ui::RectTransform* b) {
        return a->anchoredPosition().x < b->anchoredPosition().x;
    };
    // The array's order says nothing about the screen, so both lists are sorted left to right; the
    // front and back of `slots` are then the row's ends, and the shown buttons keep their relative
    // order.
    std::ranges::sort(slots, byX);
    std::ranges::sort(shown, byX);
    const float rowY = slots.front()->anchoredPosition().y;
    if (!shown.empty()) {
        // The shown buttons keep the row's spacing, centred where the whole row was.
        const float first = slots.front()->anchoredPosition().x;
        const float last = slots.back()->anchoredPosition().x;
        const float pitch =
            slots.size() > 1 ? (last - first) / static_cast<float>(slots.size() - 1) : 0.0f;
        const float centre = 0.5f * (first + last);
        // For slots at -200, 0 and 200 with one hidden, the pitch is 200 and the centre 0, so
        // start is -100 and the two shown buttons land at -100 and 100.
        const float start = centre - 0.5f * pitch * static_cast<float>(shown.size() - 1);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            shown[i]->SetAnchoredPosition({start + pitch * static_cast<float>(i), rowY});
        }
        return;
    }
    CloseUpRow(*slots.front(), rowY);
}

// Everything below the emptied row moves up to where the row began, and the card loses the
// row's height; the card is centred, so it stays centred.
void MenuSettings::CloseUpRow(engine::ui::RectTransform& inRow, float rowY) {
    engine::Transform* card = inRow.transform().parent();
    if (card == nullptr) {
        return;
    }
    std::vector<engine::ui::RectTransform*> below;
    float nextY = rowY;
    bool found = false;
    for (std::size_t i = 0; i < card->childCount(); ++i) {
        engine::Transform* child = card->GetChild(i);
        auto* rect = child->gameObject().GetComponent<engine::ui::RectTransform>();
        // Y grows upwards, so lower pieces have smaller values. Anything level with the row, such
        // as its own hidden buttons, or above it stays put.
        if (rect == nullptr || rect->anchoredPosition().y >= rowY) {
            continue;
        }
        below.push_back(rect);
        // Keeps the highest piece below the row; the first one found replaces the starting rowY,
        // which would otherwise always win the max.
        nextY = found ? std::max(nextY, rect->anchoredPosition().y) : rect->anchoredPosition().y;
        found = true;
    }
    if (!found) {
        return;
    }
    // With the row at -300 and pieces at -450 and -600, rise is 150: they move to -300 and -450,
    // keeping the gap between them, and the card gets 150 shorter.
    const float rise = rowY - nextY;
    for (engine::ui::RectTransform* rect : below) {
        rect->SetAnchoredPosition(rect->anchoredPosition() + glm::vec2(0.0f, rise));
    }
    if (auto* cardRect = card->gameObject().GetComponent<engine::ui::RectTransform>()) {
        cardRect->SetSizeDelta(cardRect->sizeDelta() - glm::vec2(0.0f, rise));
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
    // Toggling without this comparison would turn vibration the wrong way whenever it already
    // matches the toggle.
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

// Both addresses are tried, the web one after the delay whether or not the first opened; an empty
// one only logs a warning.
void MenuSettings::OnButtonPressedLikeUs() {
    OpenAddress(FacebookPage, "FacebookPage");
    Invoke("OpenFacebookURL", kLikeUsWebDelay, [this] { OpenAddress(FacebookURL, "FacebookURL"); });
}

// The web address waits so that a switch to another app can be noticed first;
// OpenTwitterUrlUnlessLeft makes the choice when the delay ends.
void MenuSettings::OnButtonPressedFollowUs() {
    OpenAddress(TwitterPage, "TwitterPage");
    Invoke("OpenTwitterURL", kFollowUsWebDelay, [this] { OpenTwitterUrlUnlessLeft(); });
}

// Coming back does not clear the flag, so the delayed check still sees that the game was left even
// if the player has already returned.
void MenuSettings::OnApplicationPause(bool paused) {
    if (paused) {
        hasLeftApp = true;
    }
}

void MenuSettings::OpenTwitterUrlUnlessLeft() {
    if (hasLeftApp) {
        hasLeftApp = false;
        return;
    }
    OpenAddress(TwitterURL, "TwitterURL");
}

// Removing the old listener first means that wiring again never leaves two on one toggle. The
// toggle is stored beside the id so that Unwire reaches the one actually listened to, even if the
// designer field changes later.
void MenuSettings::Wire(const engine::Ref<engine::ui::Toggle>& toggle,
                        void (MenuSettings::*handler)(bool), Wiring& wiring) {
    Unwire(wiring);
    if (engine::ui::Toggle* target = toggle.get()) {
        wiring.toggle = toggle;
        wiring.id = target->onValueChanged.AddListener(
            [this, handler](bool value) { (this->*handler)(value); });
    }
}

// A toggle that is already gone needs no removal. Resetting the reference makes a second call
// harmless, since the old id is then not used again.
void MenuSettings::Unwire(Wiring& wiring) {
    if (engine::ui::Toggle* target = wiring.toggle.get()) {
        target->onValueChanged.RemoveListener(wiring.id);
    }
    wiring.toggle.Reset();
}

void MenuSettings::OpenAddress(const std::string& address, std::string_view what) {
    if (address.empty()) {
        engine::Log::Warning("MenuSettings: {} is not set; nothing opened", what);
        return;
    }
    services::ExternalLinks::OpenUrl(address);
}

}  // namespace Kestrow::Pelloran::UI
