/*
 * Looks up the high-score screen through the manager on enabling, and again on later enablings
 * while the reference is empty.
 */
#include "framework/menu/MenuHighScoreText.h"

#include "framework/menu/MenuHighScore.h"
#include "framework/menu/MenuScreenManager.h"

namespace Kestrow::Framework::Menu {

void MenuHighScoreText::OnEnable() {
    if (!menu && MenuScreenManager::InstanceExists()) {
        menu = MenuScreenManager::Instance().GetMenuScreen<MenuHighScore>();
    }
}

}  // namespace Kestrow::Framework::Menu
