/*
 * Holds the fixed goal's running count and puts it back to its first step between runs. The step
 * comes from the leveling manager when there is one, otherwise from the default. OnEnd changes
 * nothing while either manager still reports a run in progress.
 */
#include "game/gameplay/ScoreIndicatorManager.h"

#include "game/gameplay/GameManager.h"
#include "game/gameplay/ScoreIndicator.h"
#include "game/level/LevelingManager.h"

namespace Kestrow::Pelloran::Gameplay {

void ScoreIndicatorManager::Start() {
    ActivePointCount = PointCount();
}

int ScoreIndicatorManager::PointCount() const {
    const Level::LevelingManager* leveling = Level::LevelingManager::Instance.get();
    return leveling != nullptr ? leveling->GetPointCount() : kDefaultPointCount;
}

void ScoreIndicatorManager::OnEnd() {
    const GameManager* manager = GameManager::instance.get();
    const Level::LevelingManager* leveling = Level::LevelingManager::Instance.get();
    if ((manager != nullptr && manager->gameStarted) ||
        (leveling != nullptr && leveling->IsStillAlive())) {
        return;
    }
    // The count goes back before Refresh, so a marker reading it there finds the first step.
    ActivePointCount = PointCount();
    if (ScoreIndicator* goal = reusableIndicator.get()) {
        // A goal passed just before the run ended would otherwise step up the next run's
        // goal when its delayed move comes due.
        goal->CancelInvoke(ScoreIndicator::kReuseCall);
        goal->Refresh();
    }
}

bool ScoreIndicatorManager::MenusCoverTheRun() {
    if (!InstanceExists()) {
        return false;
    }
    const ScoreIndicatorManager& manager = Instance();
    // Calling an empty std::function throws, hence the test first.
    return manager.menusCover && manager.menusCover();
}

}  // namespace Kestrow::Pelloran::Gameplay
