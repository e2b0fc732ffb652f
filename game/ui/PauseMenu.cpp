#include "game/ui/PauseMenu.h"

#include "game/ui/BackButton.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/time/Time.h"

namespace Kestrow::Pelloran::UI {

using Framework::Events::EventSubscription;
using Framework::Events::NotifyEvent;

void PauseMenu::Awake() {
    instance = this;
    backButton_ = EventSubscription::Subscribe(
        BackButton::OnBackButton, NotifyEvent::Bind<&PauseMenu::OnBackButtonPressed>(*this));
}

void PauseMenu::OnDestroy() {
    instance.ResetIf(this);
}

bool PauseMenu::isOpen() const {
    const engine::GameObject* shown = content.get();
    return shown != nullptr && shown->activeSelf();
}

// Opening twice keeps the scale remembered the first time: remembering the paused clock's 0
// would leave the game frozen after the resume.
void PauseMenu::OpenMenu() {
    engine::GameObject* shown = content.get();
    if (shown == nullptr || shown->activeSelf()) {
        return;
    }
    saveTimeScale = engine::Time::timeScale();
    engine::Time::SetTimeScale(0.0f);
    shown->SetActive(true);
}

// Closing an overlay that is not open leaves the clock alone, so that a stray resume cannot
// change the speed of a run.
void PauseMenu::CloseMenu() {
    engine::GameObject* shown = content.get();
    if (shown == nullptr || !shown->activeSelf()) {
        return;
    }
    shown->SetActive(false);
    engine::Time::SetTimeScale(saveTimeScale);
}

// Resuming acts during the notification so that it wins whatever else is open; pausing
// waits its turn like any screen, so that a pop-up over the run closes first.
void PauseMenu::OnBackButtonPressed(const void* /*sender*/,
                                    const Framework::Events::GameEventArgs& /*args*/) {
    engine::ui::Button* resume = closeButton.get();
    if (isOpen()) {
        if (resume != nullptr && resume->gameObject().activeInHierarchy()) {
            resume->Click();
        }
        return;
    }
    const engine::ui::Button* pause = openButton.get();
    if (pause != nullptr && pause->IsInteractable()) {
        BackButton::SetPriority(kPausePriority,
                                NotifyEvent::Bind<&PauseMenu::OnPauseRequested>(*this));
    }
}

void PauseMenu::OnPauseRequested(const void* /*sender*/,
                                 const Framework::Events::GameEventArgs& /*args*/) {
    if (engine::ui::Button* pause = openButton.get()) {
        pause->Click();
    }
}

}  // namespace Kestrow::Pelloran::UI
