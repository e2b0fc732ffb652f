/*
 * Matches the object's active state to the challenge setting at Start and on later enables.
 */
#include "game/ui/MainMenuChallengeItem.h"

#include "game/gameplay/GameManager.h"
#include "platform/engine/GameObject.h"

namespace Kestrow::Pelloran {

void MainMenuChallengeItem::Start() {
    hasStarted = true;
    Apply();
}

void MainMenuChallengeItem::OnEnable() {
    if (hasStarted) {
        Apply();
    }
}

void MainMenuChallengeItem::Apply() {
    const Gameplay::GameManager* manager = Gameplay::GameManager::instance.get();
    if (manager == nullptr) {
        return;
    }
    // Comparing the two flags serves both cohorts: an item set to false shows when challenges are
    // off.
    gameObject().SetActive(manager->challengesEnabled == enableIfChallengesEnabled);
}

}  // namespace Kestrow::Pelloran
