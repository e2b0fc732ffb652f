/*
 * Keeps an on/off state and mirrors it in the graphic's enabled flag; SetIsOn adds the
 * notification to what SetIsOnWithoutNotify does.
 */
#include "platform/engine/ui/Toggle.h"

namespace engine::ui {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) {
        return;
    }
    // State and graphic change before the callbacks run, so a listener that reads isOn() sees the
    // new value.
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphic();
}

void Toggle::Click() {
    if (IsInteractable()) {
        SetIsOn(!isOn_);
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData& /*data*/) {
    Click();
}

void Toggle::ShowGraphic() {
    if (Graphic* shown = graphic.get()) {
        shown->SetEnabled(isOn_);
    }
}

}  // namespace engine::ui
