#pragma once

#include "platform/engine/CallbackList.h"
#include "platform/engine/ui/Selectable.h"

namespace engine::ui {

// A control that does something when tapped: a press and release over it (not a drag).
class Button final : public Selectable, public IPointerClickHandler {
  public:
    CallbackList<> onClick;

    // A click from code (a back key, a script): does nothing unless IsInteractable().
    void Click();

    void OnPointerClick(PointerEventData& data) override;
};

}  // namespace engine::ui
