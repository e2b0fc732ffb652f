#include "platform/engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Transform.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/CanvasGroup.h"

namespace engine::ui {

namespace {

// Close enough to the wanted squash to stop touching the transform.
constexpr float kSquashDone = 1e-4f;

}  // namespace

void Selectable::SetInteractable(bool interactable) {
    interactable_ = interactable;
    if (!interactable && pressed_) {
        pressed_ = false;
        SetSquashTarget(1.0f);
    }
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() &&
           CanvasGroup::EffectOn(gameObject()).interactable;
}

void Selectable::Awake() {
    if (!targetGraphic) {
        targetGraphic = GetComponent<Graphic>();
    }
}

void Selectable::OnEnable() {
    ApplyTint();
}

void Selectable::OnDisable() {
    pressed_ = false;
    if (squashing_ || squash_ != 1.0f) {
        // Gone from the screen mid-squash: leave the object at rest, not half pressed.
        transform().SetLocalScale(restScale_);
        squash_ = 1.0f;
        squashTarget_ = 1.0f;
        squashing_ = false;
    }
    ApplyTint();
}

void Selectable::Update() {
    // A canvas group above may have changed since the last frame.
    ApplyTint();
    if (!squashing_) {
        return;
    }
    const float step = squashDuration > 0.0f
                           ? Time::unscaledDeltaTime() * (1.0f - pressedScale) / squashDuration
                           : 1.0f;
    if (squash_ < squashTarget_) {
        squash_ = std::min(squash_ + step, squashTarget_);
    } else {
        squash_ = std::max(squash_ - step, squashTarget_);
    }
    transform().SetLocalScale(restScale_ * squash_);
    if (std::abs(squash_ - squashTarget_) < kSquashDone) {
        squash_ = squashTarget_;
        squashing_ = false;
    }
}

void Selectable::OnPointerDown(PointerEventData& /*data*/) {
    if (!IsInteractable()) {
        return;
    }
    pressed_ = true;
    SetSquashTarget(pressedScale);
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData& /*data*/) {
    if (!pressed_) {
        return;
    }
    pressed_ = false;
    SetSquashTarget(1.0f);
    ApplyTint();
}

void Selectable::SetSquashTarget(float factor) {
    if (!squashing_ && squash_ == 1.0f) {
        // At rest: whatever scale the object has now is the one to come back to.
        restScale_ = transform().localScale();
    }
    squashTarget_ = factor;
    squashing_ = squash_ != squashTarget_;
}

void Selectable::ApplyTint() {
    Graphic* graphic = targetGraphic.get();
    if (graphic == nullptr) {
        return;
    }
    const glm::vec4& tint = !IsInteractable() ? colors.disabledColor
                            : pressed_        ? colors.pressedColor
                                              : colors.normalColor;
    graphic->SetTint(tint);
}

}  // namespace engine::ui
