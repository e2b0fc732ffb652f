#pragma once

namespace engine {

// Which clock a delay is counted on: the scaled game clock (paused at time scale 0), or
// real time.
enum class TimeMode { Scaled, Realtime };

}  // namespace engine
