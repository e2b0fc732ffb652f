#include "game/level/LevelingManager.h"

namespace Kestrow::Pelloran::Level {

int LevelingManager::GetAmountOfStacks() const {
    return stacksOnStart + stacksPerLevel * (currentLevel - 1);
}

int LevelingManager::GetPointCount() const {
    return levelingActive ? currentLevel * pointsPerLevel : kInactivePointCount;
}

// The progression itself (the cohort, the saved level, the bar) is still to come: until then
// the manager stays off and every operation keeps the neutral values.
void LevelingManager::LevelUp() {}
void LevelingManager::LevelProgress(int) {}
void LevelingManager::ResetProgressBar() {}
void LevelingManager::UpdateProgressBar() {}
void LevelingManager::ShowPanel() {}
void LevelingManager::HidePanel() {}
void LevelingManager::UpdateIndicators() {}
void LevelingManager::DisableLeveling() {
    levelingActive = false;
}

void LevelingManager::Awake() {
    Instance = this;
}

void LevelingManager::OnDestroy() {
    Instance.ResetIf(this);
}

}  // namespace Kestrow::Pelloran::Level
