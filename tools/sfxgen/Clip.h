#pragma once

#include <cstddef>
#include <vector>

#include "tools/sfxgen/Signal.h"

namespace sfxgen {

// A finished sound: one Signal per channel (one for effects, two for music), all the same
// length, at kSampleRate, peaks within -1..1.
struct Clip {
    std::vector<Signal> channels;

    std::size_t frames() const { return channels.empty() ? 0 : channels.front().size(); }
    double seconds() const { return static_cast<double>(frames()) * kSamplePeriod; }
};

}  // namespace sfxgen
