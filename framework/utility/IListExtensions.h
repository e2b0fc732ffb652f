#pragma once

#include <cstddef>
#include <utility>

#include "platform/engine/math/Random.h"
#include "platform/engine/math/RandomStream.h"

namespace Kestrow::Framework::Utility {

// Shuffling in place, every order equally likely (Fisher–Yates from the front). The draws
// come from the engine's seeded stream, so a shuffle is as repeatable as the run.
class IListExtensions {
  public:
    template <typename List>
    static void Shuffle(List& list, engine::RandomStream& stream) {
        const std::size_t count = list.size();
        for (std::size_t i = 0; i + 1 < count; ++i) {
            const auto j = static_cast<std::size_t>(
                stream.Range(static_cast<int>(i), static_cast<int>(count)));
            using std::swap;
            swap(list[i], list[j]);
        }
    }

    // From the game's shared stream.
    template <typename List>
    static void Shuffle(List& list) {
        Shuffle(list, engine::Random::Default());
    }
};

}  // namespace Kestrow::Framework::Utility
