/*
 * Enabling schedules one named call that switches the object off, and disabling cancels it by that
 * same name.
 */
#include "framework/utility/AutoDeactivateObject.h"

#include "platform/engine/GameObject.h"

namespace Kestrow::Framework::Utility {

void AutoDeactivateObject::OnEnable() {
    Invoke(kDeactivateCall, activateAfterSeconds, [this] { gameObject().SetActive(false); });
}

void AutoDeactivateObject::OnDisable() {
    CancelInvoke(kDeactivateCall);
    gameObject().SetActive(false);
}

}  // namespace Kestrow::Framework::Utility
