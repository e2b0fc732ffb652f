/*
 * Eases the knob toward the end its toggle asks for, polling the toggle every frame, and places it
 * there at once when enabled.
 */
#include "game/ui/SwitchLook.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/time/Time.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Toggle.h"

namespace Kestrow::Pelloran::UI {
namespace {

// Closer than this (reference pixels) the knob snaps home.
constexpr float kSnap = 0.5f;

}  // namespace

// A missing toggle counts as off.
float SwitchLook::Target() const {
    return toggle && toggle->isOn() ? onX : offX;
}

void SwitchLook::OnEnable() {
    if (engine::ui::RectTransform* rect = knob.get()) {
        rect->SetAnchoredPosition({Target(), rect->anchoredPosition().y});
    }
}

void SwitchLook::LateUpdate() {
    engine::ui::RectTransform* rect = knob.get();
    if (rect == nullptr) {
        return;
    }
    const glm::vec2 at = rect->anchoredPosition();
    const float target = Target();
    if (at.x == target) {
        return;
    }
    // Capped at 1 so a long frame lands on the target instead of passing it: 0.1 s would give 2.4.
    const float share = std::min(1.0f, kGlideRate * engine::Time::unscaledDeltaTime());
    float x = at.x + (target - at.x) * share;
    // Easing only shrinks the gap; the snap makes x equal the target, so the exact comparison
    // above can stop the updates.
    if (std::abs(target - x) < kSnap) {
        x = target;
    }
    rect->SetAnchoredPosition({x, at.y});
}

}  // namespace Kestrow::Pelloran::UI
