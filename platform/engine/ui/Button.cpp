/*
 * Sends pointer and scripted clicks through one interactable check to onClick.
 */
#include "platform/engine/ui/Button.h"

namespace engine::ui {

void Button::Click() {
    if (IsInteractable()) {
        onClick.Invoke();
    }
}

void Button::OnPointerClick(PointerEventData& /*data*/) {
    Click();
}

}  // namespace engine::ui
