#pragma once

#include <memory>

#include "platform/engine/SceneTemplate.h"

namespace Kestrow::Pelloran::Scenes {

// The score markers beside the tower: one of each kind with its sign, its sparks and its
// floating label, and the manager of the fixed goal, told which screens cover the run. Built
// after the HUD (the labels go on its label layer) and the progression's bar (which pushes the
// labels aside).
struct ScoreMarkers {
    static void Build(std::shared_ptr<const engine::SceneTemplate> fireworks);
};

}  // namespace Kestrow::Pelloran::Scenes
