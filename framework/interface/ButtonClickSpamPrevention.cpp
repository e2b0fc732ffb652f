/*
 * Holds a canvas group shut for a short time after a click of the button below it. Awake finds
 * both and subscribes OnClick, which shuts the group and schedules its reopening; enabling the
 * component opens the group, disabling it shuts it.
 */
#include "framework/interface/ButtonClickSpamPrevention.h"

#include "platform/engine/Log.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"

namespace Kestrow::Framework::Interface {

void ButtonClickSpamPrevention::Awake() {
    inputGroup_ = GetComponent<engine::ui::CanvasGroup>();
    if (!inputGroup_) {
        engine::Log::Warning("ButtonClickSpamPrevention on '{}' has no canvas group to hold",
                             gameObject().name());
        return;
    }
    button_ = inputGroup_->GetComponentInChildren<engine::ui::Button>(true);
    if (button_) {
        clickListener_ = button_->onClick.AddListener([this] { OnClick(); });
    }
}

void ButtonClickSpamPrevention::OnEnable() {
    SetInteractable(true);
}

void ButtonClickSpamPrevention::OnDisable() {
    // A restore still pending would open the group again after the disable.
    CancelInvoke(kRestoreCall);
    SetInteractable(false);
}

void ButtonClickSpamPrevention::OnDestroy() {
    if (button_) {
        button_->onClick.RemoveListener(clickListener_);
    }
}

void ButtonClickSpamPrevention::OnClick() {
    SetInteractable(false);
    // A click during a pause drops the earlier restore, so the pause counts from the latest click.
    CancelInvoke(kRestoreCall);
    Invoke(kRestoreCall, clickIgnoreDuration, [this] { SetInteractable(true); });
}

void ButtonClickSpamPrevention::SetInteractable(bool interactable) {
    if (inputGroup_) {
        inputGroup_->SetInteractable(interactable);
        inputGroup_->SetBlocksRaycasts(interactable);
    }
}

}  // namespace Kestrow::Framework::Interface
