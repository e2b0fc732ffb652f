/*
 * Counts a preset level's platforms, with or without its fireballs.
 */
#include "game/level/LevelData.h"

#include <algorithm>

namespace Kestrow::Pelloran::Level {

int LevelData::GetHeight(bool ignoreFlags) const {
    if (!ignoreFlags) {
        return static_cast<int>(platforms.size());
    }
    // With 10 entries of which 2 are fireballs, this gives 8.
    return static_cast<int>(std::count_if(platforms.begin(), platforms.end(), [](const auto& p) {
        return p.property != PlatformProperty::Fireball;
    }));
}

}  // namespace Kestrow::Pelloran::Level
