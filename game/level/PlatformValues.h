#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/savefile/SaveFile.h"

namespace Kestrow::Pelloran::Level {

// The timing record of one platform, made by the spawner at the start of a run.
struct PlatformValues {
    float TimeToTravel = 0.0f;          // seconds the swing takes (180 / Speed)
    float Distance = 0.0f;              // degrees of swing, always 180 once made
    float Speed = 0.0f;                 // degrees per second
    float Direction = 0.0f;             // 1 or -1: the side the platform comes from
    float Delay = 0.0f;                 // seconds from this platform's rest to the next one's
    float DelayAfterLevelStart = 0.0f;  // seconds of the platform's clock before it swings

    std::string ToString() const;
};

}  // namespace Kestrow::Pelloran::Level

// Six floats in field order. Reading consumes the first and leaves TimeToTravel at 0: a
// loaded record's swing time is recomputed by whoever plays it.
template <>
struct savefile::Serializer<Kestrow::Pelloran::Level::PlatformValues> {
    static constexpr std::string_view kTypeName = "PlatformValues";
    static nlohmann::json ToJson(const Kestrow::Pelloran::Level::PlatformValues& record);
    static Kestrow::Pelloran::Level::PlatformValues FromJson(const nlohmann::json& json);
};
