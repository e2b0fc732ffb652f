/*
 * Slides a panel in and out with a tween and switches its first child on and off around the
 * movement. isActive holds the requested state, not what is on screen: Hide clears it at once,
 * while the child stays active until a delayed call turns it off. Show cancels that call, so a
 * panel brought back while leaving is not switched off afterwards. LateUpdate adds a Show of its
 * own when a run becomes cleared.
 */
#include "game/ui/CurrencyPanel.h"

#include "game/gameplay/GameManager.h"
#include "platform/engine/GameObject.h"

namespace Kestrow::Pelloran::UI {

void CurrencyPanel::Awake() {
    instance = this;
}

void CurrencyPanel::LateUpdate() {
    const Gameplay::GameManager* run = Gameplay::GameManager::instance.get();
    const bool cleared = run != nullptr && run->clearedGame;
    // Reacts only to the change from false to true; calling Show on every cleared frame would undo
    // a Hide made while the flag is still set.
    if (cleared && !cleared_) {
        Show();
    }
    cleared_ = cleared;
}

void CurrencyPanel::OnDestroy() {
    instance.ResetIf(this);
}

engine::GameObject* CurrencyPanel::Child() {
    if (!looked_) {
        looked_ = true;
        const auto children = gameObject().children();
        if (!children.empty()) {
            child_ = children.front().get();
        }
        tween_ = GetComponent<tween::TweenAnimation>();
    }
    return child_.get();
}

tween::TweenAnimation* CurrencyPanel::Tween() {
    // One search in Child fills both references, so it must run before tween_ is read.
    Child();
    return tween_.get();
}

void CurrencyPanel::Show() {
    const Gameplay::GameManager* manager = Gameplay::GameManager::instance.get();
    if (manager == nullptr || !manager->CurrencyEnabled()) {
        if (engine::GameObject* shown = Child()) {
            shown->SetActive(false);
        }
        return;
    }
    if (isActive) {
        return;
    }
    CancelInvoke(kHideCall);
    isActive = true;
    if (engine::GameObject* shown = Child()) {
        shown->SetActive(true);
    }
    if (tween::TweenAnimation* entrance = Tween()) {
        entrance->Restart();
    }
}

void CurrencyPanel::Hide() {
    if (!isActive) {
        return;
    }
    // Without a tween there is no slide to wait for, and the delay stays 0.
    float seconds = 0.0f;
    engine::TimeMode clock = engine::TimeMode::Scaled;
    if (tween::TweenAnimation* entrance = Tween()) {
        entrance->PlayBackwards();
        seconds = entrance->duration();
        // The wait must run on the tween's own clock, or a changed time scale could hide the child
        // before or after the slide ends.
        clock = entrance->settings.timeMode;
    }
    isActive = false;
    Invoke(
        kHideCall, seconds,
        [this] {
            if (engine::GameObject* shown = Child()) {
                shown->SetActive(false);
            }
        },
        clock);
}

}  // namespace Kestrow::Pelloran::UI
