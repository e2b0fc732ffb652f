#pragma once

#include <string>
#include <vector>

#include "game/level/GameMode.h"
#include "game/level/LevelData.h"

namespace Kestrow::Pelloran::Level {

// One group of preset levels that share a mode and a look (designer data).
//
// Completion flags and the level select address a category by its position in the level
// settings, so ID must equal that position (the loader insists).
struct LevelCategory {
    std::string Name;  // also the localisation term the level select shows
    int ID = 0;
    GameMode Mode = GameMode::SlowMotion;
    int Theme = 0;  // index into the theme builder's themes
    std::vector<LevelData> Levels;
};

}  // namespace Kestrow::Pelloran::Level
