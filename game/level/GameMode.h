#pragma once

#include <cstdint>

namespace Kestrow::Pelloran::Level {

// Mode of a run; every mode but Standard is a preset level.
enum class GameMode : std::uint8_t {
    Standard = 0,
    SlowMotion = 1,
    HighSpeed = 2,
    PerfectJumps = 3,
    Fireball = 4
};

}  // namespace Kestrow::Pelloran::Level

namespace Kestrow::Pelloran::Gameplay {

// The run controller keeps the mode of the run it plays.
using Level::GameMode;

}  // namespace Kestrow::Pelloran::Gameplay
