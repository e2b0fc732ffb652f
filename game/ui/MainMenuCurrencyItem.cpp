/*
 * Matches the object's active state to the currency setting at Start and on later enables.
 */
#include "game/ui/MainMenuCurrencyItem.h"

#include "game/gameplay/GameManager.h"
#include "platform/engine/GameObject.h"

namespace Kestrow::Pelloran {

void MainMenuCurrencyItem::Start() {
    hasStarted = true;
    Apply();
}

void MainMenuCurrencyItem::OnEnable() {
    if (hasStarted) {
        Apply();
    }
}

void MainMenuCurrencyItem::Apply() {
    const Gameplay::GameManager* manager = Gameplay::GameManager::instance.get();
    // Without a run controller the object keeps its current state.
    if (manager == nullptr) {
        return;
    }
    gameObject().SetActive(manager->currencyEnabled);
}

}  // namespace Kestrow::Pelloran
