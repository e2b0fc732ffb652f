#pragma once

#include "platform/engine/CallbackList.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"

namespace engine::ui {

// An on/off switch: a tap flips it. `graphic` (a checkmark) is shown only while it is on.
class Toggle final : public Selectable, public IPointerClickHandler {
  public:
    bool isOn() const noexcept { return isOn_; }
    // Tells onValueChanged when the state changes.
    void SetIsOn(bool on);
    // Sets the state quietly, as code restoring a saved setting does.
    void SetIsOnWithoutNotify(bool on);

    CallbackList<bool> onValueChanged;
    Ref<Graphic> graphic;

    // A flip from code: does nothing unless IsInteractable().
    void Click();

    void OnEnable() override;
    void OnPointerClick(PointerEventData& data) override;

  private:
    void ShowGraphic();

    bool isOn_ = true;
};

}  // namespace engine::ui
