#pragma once

#include <nlohmann/json.hpp>

#include "game/level/PlatformValues.h"

namespace Kestrow::Pelloran::Level {

// The save-file package's record of a PlatformValues: six floats, TimeToTravel, Distance,
// Speed, Direction, Delay, DelayAfterLevelStart. Reading consumes the first and leaves
// TimeToTravel at 0: a loaded record's swing time is whoever plays it to work out.
class PlatformValuesRecordSerializer {
  public:
    static nlohmann::json Write(const PlatformValues& record);
    // nlohmann::json::exception when the record is not six numbers.
    static PlatformValues Read(const nlohmann::json& json);
};

}  // namespace Kestrow::Pelloran::Level
