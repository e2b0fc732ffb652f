#pragma once

#include <algorithm>
#include <concepts>

#include <glm/common.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/math/RandomStream.h"

namespace engine::render {

// A designer value that is either one constant or drawn anew, uniformly, between two ends
// each time it is read (a start size, a start colour). Floats and colours (glm::vec4) are
// the types the effects use; a colour range is a blend of the two ends by one draw, so a
// random colour always lies on the line between them.
//
// Reading a constant draws nothing from the stream; a range draws exactly one number.
template <typename T>
struct MinMax {
    T min{};
    T max{};
    bool random = false;

    MinMax() = default;
    // Implicit on purpose: `startSize = 0.5f` reads as the designer wrote it.
    MinMax(T value) : min(value), max(value) {}

    static MinMax Between(T a, T b) {
        MinMax value;
        value.min = a;
        value.max = b;
        value.random = true;
        return value;
    }

    T Pick(RandomStream& stream) const {
        if (!random) {
            return min;
        }
        return glm::mix(min, max, stream.value());
    }

    // The largest value a read can give (how long the longest particle can live).
    T Largest() const requires std::floating_point<T> { return random ? std::max(min, max) : min; }
};

using MinMaxFloat = MinMax<float>;
using MinMaxColor = MinMax<glm::vec4>;

}  // namespace engine::render
