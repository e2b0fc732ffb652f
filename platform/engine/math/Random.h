#pragma once

#include <concepts>

#include "platform/engine/math/RandomStream.h"

namespace engine {

// The game's shared random stream, as the gameplay code calls it: Random::Range(0, n).
// The ranges are those of RandomStream: int Range is [min, max) with max excluded,
// RangeInclusive [min, max], float Range and value() include both ends.
//
// The stream starts from a seed taken from the system at first use, so runs differ;
// InitState (the --seed option, tests, the bot) makes it repeatable. Separate streams
// (a bot's timing error, effects that must not disturb gameplay draws) are RandomStream
// instances of their own. Main thread only.
class Random {
  public:
    static int Range(int min, int max) { return Default().Range(min, max); }
    static int RangeInclusive(int min, int max) { return Default().RangeInclusive(min, max); }
    static float Range(float min, float max) { return Default().Range(min, max); }
    static float value() { return Default().value(); }

    static void InitState(std::integral auto seed) { Default().InitState(seed); }
    static RandomStream::State state() { return Default().state(); }
    static void SetState(const RandomStream::State& state) { Default().SetState(state); }

    static RandomStream& Default();
};

}  // namespace engine
