/*
 * Lets the back key click a button. Awake subscribes to the back key's notification; each one
 * makes the component offer OnChosen at its priority, and the click follows only if that offer
 * wins.
 */
#include "game/ui/BackKeyClose.h"

#include "framework/events/NotifyEvent.h"
#include "game/ui/BackButton.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"

namespace Kestrow::Pelloran::UI {

using Framework::Events::EventSubscription;
using Framework::Events::GameEventArgs;
using Framework::Events::NotifyEvent;

void BackKeyClose::Awake() {
    backButton_ = EventSubscription::Subscribe(
        UI::BackButton::OnBackButton, NotifyEvent::Bind<&BackKeyClose::OnBackButtonPressed>(*this));
}

void BackKeyClose::OnBackButtonPressed(const void* /*sender*/, const GameEventArgs& /*args*/) {
    const engine::ui::Button* close = button.get();
    // An inactive parent counts too, so a button on a hidden screen does not compete for the
    // press.
    if (close != nullptr && close->gameObject().activeInHierarchy()) {
        UI::BackButton::SetPriority(priority, NotifyEvent::Bind<&BackKeyClose::OnChosen>(*this));
    }
}

void BackKeyClose::OnChosen(const void* /*sender*/, const GameEventArgs& /*args*/) {
    if (engine::ui::Button* close = button.get()) {
        close->Click();
    }
}

}  // namespace Kestrow::Pelloran::UI
