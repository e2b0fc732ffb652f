#pragma once

#include <string_view>

#include "platform/engine/CallbackList.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine::ui {
class Button;
class CanvasGroup;
}  // namespace engine::ui

namespace Kestrow::Framework::Interface {

// Ignores rapid repeated presses: after a click of the first button below it, the canvas
// group on its object takes no input and lets rays through for `clickIgnoreDuration`
// seconds. Put it on the object with the group, above the button.
class ButtonClickSpamPrevention : public engine::Component {
  public:
    static constexpr std::string_view kRestoreCall = "SetInteractable";

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnClick();

    float clickIgnoreDuration = 0.3f;  // seconds

  private:
    void SetInteractable(bool interactable);

    engine::Ref<engine::ui::CanvasGroup> inputGroup_;
    engine::Ref<engine::ui::Button> button_;
    engine::CallbackList<>::Id clickListener_ = 0;
};

}  // namespace Kestrow::Framework::Interface
