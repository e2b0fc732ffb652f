#pragma once

#include <cstdint>

namespace sfxgen {

// White noise from a seeded generator, so that every build writes the same bytes.
class Noise {
  public:
    explicit Noise(std::uint64_t seed) : state_(seed) {}

    // Uniform within -1..1.
    double Next();
    // Uniform within 0..1, for random choices in recipes.
    double NextUnit();

  private:
    std::uint64_t state_;
};

}  // namespace sfxgen
