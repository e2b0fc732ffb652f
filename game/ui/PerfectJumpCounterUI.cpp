#include "game/ui/PerfectJumpCounterUI.h"

#include <charconv>

#include "game/gameplay/GameManager.h"
#include "platform/engine/GameObject.h"

namespace Kestrow::Pelloran::UI {

void PerfectJumpCounterUI::Awake() {
    instance = this;
}

void PerfectJumpCounterUI::OnDestroy() {
    if (instance.get() == this) {
        instance.Reset();
    }
}

void PerfectJumpCounterUI::Show(int count) {
    const Gameplay::GameManager* manager = Gameplay::GameManager::instance.get();
    if (manager != nullptr && !manager->isEndless()) {
        return;
    }
    if (text) {
        char digits[16];
        const auto written = std::to_chars(digits, digits + sizeof digits, count);
        text->SetText(std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
    }
    if (!content) {
        return;
    }
    // A leave still under way is called off: the counter that is sliding out would
    // otherwise vanish under the new streak's number.
    const bool leaving = IsInvoking(kHideCall);
    CancelInvoke(kHideCall);
    if (content->activeSelf() && !leaving) {
        if (anim) {
            anim->Restart();
        }
        return;
    }
    content->SetActive(true);
    if (moveAnim) {
        moveAnim->Restart();
    }
}

void PerfectJumpCounterUI::Hide() {
    if (!content || !content->activeSelf() || IsInvoking(kHideCall)) {
        return;
    }
    float seconds = 0.0f;
    engine::TimeMode clock = engine::TimeMode::Scaled;
    if (moveAnim) {
        moveAnim->PlayBackwards();
        seconds = moveAnim->duration();
        clock = moveAnim->settings.timeMode;
    }
    Invoke(
        kHideCall, seconds,
        [this] {
            if (content) {
                content->SetActive(false);
            }
        },
        clock);
}

}  // namespace Kestrow::Pelloran::UI
