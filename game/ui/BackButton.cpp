/*
 * Turns one back key press into one handler call. OnBackPressed empties the shared list and sends
 * the notification, during which listeners add themselves through SetPriority, then calls the best
 * entry. The choice relies on listeners having registered by the time Notify returns.
 */
#include "game/ui/BackButton.h"

#include <algorithm>

#include "framework/events/GameEventManager.h"
#include "platform/engine/input/Input.h"
#include "platform/services/NativeDialog.h"

namespace Kestrow::Pelloran::UI {

using Framework::Events::GameEventArgs;
using Framework::Events::GameEventManager;
using Framework::Events::NotifyEvent;

namespace {

// Below every priority a screen uses, so that any registered handler beats it.
constexpr std::int32_t kNoPriority = -1;

}  // namespace

void BackButton::SetPriority(std::int32_t priority, const NotifyEvent& handler) {
    const bool listed =
        std::any_of(PriorityList.begin(), PriorityList.end(),
                    [&handler](const PriorityEntry& entry) { return entry.handler == handler; });
    if (!listed) {
        PriorityList.push_back(PriorityEntry{handler, priority});
    }
}

void BackButton::Update() {
    if (engine::Input::GetBackKeyDown() && !services::NativeDialog::IsShowing()) {
        OnBackPressed();
    }
}

void BackButton::OnBackPressed() {
    PriorityList.clear();
    GameEventManager::Instance().Notify(OnBackButton);
    std::int32_t best = kNoPriority;
    NotifyEvent chosen;
    for (const PriorityEntry& entry : PriorityList) {
        // Strictly greater, so the earlier of two equals stays: priorities 1, 2, 2 choose the
        // second entry.
        if (entry.priority > best) {
            best = entry.priority;
            // Held as a copy, so the call does not depend on the list, which a nested press would
            // clear.
            chosen = entry.handler;
        }
    }
    chosen(this, GameEventArgs());
}

}  // namespace Kestrow::Pelloran::UI
