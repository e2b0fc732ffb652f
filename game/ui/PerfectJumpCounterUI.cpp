#include "game/ui/PerfectJumpCounterUI.h"

#include <charconv>

#include "game/gameplay/GameManager.h"
#include "platform/engine/GameObject.h"

namespace Kestrow::Pelloran::UI {

void PerfectJumpCounterUI::Awake() {
    instance = this;
}

void PerfectJumpCounterUI::OnDestroy() {
    instance.ResetIf(this);
}

void PerfectJumpCounterUI::Show(int count) {
    const Gameplay::GameManager* manager = Gameplay::GameManager::instance.get();
    if (manager != nullptr && !manager->isEndless()) {
        return;
    }
    if (engine::ui::Text* digitsText = text.get()) {
        char digits[16];
        const auto written = std::to_chars(digits, digits + sizeof digits, count);
        digitsText->SetText(
            std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
    }
    engine::GameObject* box = content.get();
    if (box == nullptr) {
        return;
    }
    // A leave still under way is called off: the counter that is sliding out would
    // otherwise vanish under the new streak's number.
    const bool leaving = IsInvoking(kHideCall);
    CancelInvoke(kHideCall);
    if (box->activeSelf() && !leaving) {
        if (tween::TweenAnimation* bump = anim.get()) {
            bump->Restart();
        }
        return;
    }
    box->SetActive(true);
    if (tween::TweenAnimation* entrance = moveAnim.get()) {
        entrance->Restart();
    }
}

void PerfectJumpCounterUI::Hide() {
    const engine::GameObject* box = content.get();
    if (box == nullptr || !box->activeSelf() || IsInvoking(kHideCall)) {
        return;
    }
    float seconds = 0.0f;
    engine::TimeMode clock = engine::TimeMode::Scaled;
    if (tween::TweenAnimation* entrance = moveAnim.get()) {
        entrance->PlayBackwards();
        seconds = entrance->duration();
        clock = entrance->settings.timeMode;
    }
    Invoke(
        kHideCall, seconds,
        [this] {
            if (engine::GameObject* shown = content.get()) {
                shown->SetActive(false);
            }
        },
        clock);
}

}  // namespace Kestrow::Pelloran::UI
