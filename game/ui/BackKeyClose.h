#pragma once

#include <cstdint>

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventArgs.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine::ui {
class Button;
}  // namespace engine::ui

namespace Kestrow::Pelloran::UI {

// Lets the back key close a screen that has no back-key handling of its own (the settings,
// the high-score card): while `button` (the screen's close button) is shown, each press offers
// to click it at `priority`, above the main menu's quit question (0). Sits on an object that
// stays active.
class BackKeyClose : public engine::Component {
  public:
    static constexpr std::int32_t kScreenPriority = 1;

    engine::Ref<engine::ui::Button> button;
    std::int32_t priority = kScreenPriority;

    void Awake() override;

    void OnBackButtonPressed(const void* sender, const Framework::Events::GameEventArgs& args);
    void OnChosen(const void* sender, const Framework::Events::GameEventArgs& args);

  private:
    Framework::Events::EventSubscription backButton_;
};

}  // namespace Kestrow::Pelloran::UI
