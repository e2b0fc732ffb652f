#pragma once

#include <cstdint>
#include <vector>

namespace Kestrow::Pelloran::Level {

// One preset level: its platforms in play order.
struct LevelData {
    enum class Direction : std::int32_t { Left = 0, Right = 1 };
    enum class PlatformProperty : std::int32_t { Default = 0, Fireball = 1 };

    struct PlatformData {
        float speed = 0.0f;     // degrees per second
        float interval = 0.0f;  // seconds between the previous platform's rest and this one's
        Direction direction = Direction::Left;
        PlatformProperty property = PlatformProperty::Default;
    };

    std::vector<PlatformData> platforms;

    // With ignoreFlags, fireball entries are not counted: a fireball adds no level to the tower.
    int GetHeight(bool ignoreFlags) const;
};

}  // namespace Kestrow::Pelloran::Level
