/*
 * Sets a ring's fill amount through a short sequence that Start runs once and OnEnable runs again
 * on later activations, reading level counts from the level manager.
 */
#include "game/ui/MainMenuButtonFill.h"

#include "game/level/LevelManager.h"
#include "platform/engine/time/Waits.h"

namespace Kestrow::Pelloran::UI {

void MainMenuButtonFill::Start() {
    hasStarted = true;
    StartSequence(Fill());
}

// Before Start has run this does nothing, so the first fill comes from Start alone.
void MainMenuButtonFill::OnEnable() {
    if (hasStarted) {
        StartSequence(Fill());
    }
}

// The game has no character catalogue yet: a Characters ring keeps the fill it was given.
engine::Sequence MainMenuButtonFill::Fill() {
    co_await engine::EndOfFrame();
    engine::ui::Image* ring = image.get();
    if (ring == nullptr) {
        co_return;
    }
    switch (fillType) {
        case FillType::Null:
            ring->SetFillAmount(0.0f);
            break;
        case FillType::Characters:
            break;
        case FillType::Levels: {
            const Level::LevelManager* manager = Level::LevelManager::instance.get();
            const int total = manager != nullptr ? manager->TotalGetLevelCount() : 0;
            const int completed = manager != nullptr ? manager->TotalGetLevelCompletedCount() : 0;
            // The casts avoid integer division: 12 of 48 gives 0.25. No manager or no levels gives
            // 0 instead of dividing by zero.
            ring->SetFillAmount(
                total > 0 ? static_cast<float>(completed) / static_cast<float>(total) : 0.0f);
            break;
        }
    }
}

}  // namespace Kestrow::Pelloran::UI
