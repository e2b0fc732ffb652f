#pragma once

#include <memory>

#include "platform/engine/SceneTemplate.h"

namespace Kestrow::Pelloran::Level {
class LevelingManager;
}  // namespace Kestrow::Pelloran::Level

namespace Kestrow::Pelloran::Scenes {

// The score markers beside the tower: one of each kind with its sign, its sparks and its
// floating label, and the manager of the fixed goal, told which screens cover the run. Built
// after the HUD (the labels go on its label layer) and the progression's bar (which pushes the
// labels aside).
struct ScoreMarkers {
    // `leveling`: the progression's bar, which pushes the labels aside (none: nothing does).
    static void Build(std::shared_ptr<const engine::SceneTemplate> fireworks,
                      Level::LevelingManager* leveling);
};

}  // namespace Kestrow::Pelloran::Scenes
