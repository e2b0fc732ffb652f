#pragma once

#include "platform/engine/Ref.h"

namespace Kestrow::Pelloran::Level {
class LevelingManager;
}

namespace Kestrow::Pelloran::Scenes {

// The level progression (Level::LevelingManager) and its bar in the run's screen: the level
// being played in a disc on the left, the next in a disc on the right, the bar between them
// filling with each landing; the panel pops in with a run and out under the menus, and
// reaching the level's top pulses a ring around the next level's disc with "Level up!" on
// the full bar. A canvas of its own beside the HUD's, which never takes a tap.
struct LevelProgressLayout {
    static engine::Ref<Level::LevelingManager> Build();
};

}  // namespace Kestrow::Pelloran::Scenes
