#pragma once

#include <cstdint>

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventArgs.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"

namespace Kestrow::Pelloran::UI {

// The pause overlay: the game's clock stands still (time scale 0) exactly while `content`
// is shown. The back key closes it by clicking `closeButton` whatever else is open; while
// it is shut and the in-run pause control `openButton` is on screen, the back key pauses
// the run the way that control does (a phone's back key, Escape, a gamepad's B).
//
// Wiring: the component sits on an object that stays active (it hears the back key from
// creation); `content` is the overlay, `closeButton` its resume button, whose onClick the
// scene wires to CloseMenu; `openButton` (optional) the pause control, wired to OpenMenu.
class PauseMenu : public engine::Component {
  public:
    static inline engine::Ref<PauseMenu> instance;
    // Above the main menu's quit question (0), so that the key pauses a run even while a
    // menu is on its way out behind it.
    static constexpr std::int32_t kPausePriority = 1;

    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<engine::ui::Button> openButton;
    // The time scale to restore when the overlay closes.
    float saveTimeScale = 1.0f;

    void Awake() override;
    void OnDestroy() override;

    void OpenMenu();
    void CloseMenu();
    bool isOpen() const;

    void OnBackButtonPressed(const void* sender, const Framework::Events::GameEventArgs& args);
    // The back key chose the run: pauses it through its pause control.
    void OnPauseRequested(const void* sender, const Framework::Events::GameEventArgs& args);

  private:
    Framework::Events::EventSubscription backButton_;
};

}  // namespace Kestrow::Pelloran::UI
