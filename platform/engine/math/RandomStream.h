#pragma once

#include <array>
#include <concepts>
#include <cstdint>

namespace engine {

// One deterministic stream of random numbers: xoshiro128** seeded through splitmix64.
// Only integer arithmetic and correctly rounded float operations are used, so a seed
// gives the same draws on every platform and standard library (which is why no
// std::uniform_*_distribution appears here).
//
// Ranges:
//   Range(int min, int max)          [min, max)  max excluded; min when max <= min
//   RangeInclusive(int min, int max) [min, max]  both ends; min when max < min
//   Range(float min, float max)      [min, max]  both ends; either order of the ends
//   value()                          [0, 1]      both ends
// Integer draws are exactly uniform (rejection, no modulo bias); float draws are uniform
// on a grid of 2^24 + 1 points that includes both ends.
class RandomStream {
  public:
    struct State {
        std::array<std::uint32_t, 4> words{};
    };

    RandomStream() { Seed(0); }
    explicit RandomStream(std::integral auto seed) { InitState(seed); }

    // Any integer seed; a negative one is read as its two's complement bits, so the seeds
    // -1 and 2^64 - 1 are the same stream.
    void InitState(std::integral auto seed) { Seed(static_cast<std::uint64_t>(seed)); }
    State state() const { return current; }
    // A state of all zeros would draw zeros for ever; it is replaced by the seed 0 state.
    void SetState(const State& state);

    int Range(int min, int max);
    int RangeInclusive(int min, int max);
    float Range(float min, float max);
    float value();

    // The raw 32 bits behind every draw.
    std::uint32_t NextBits();

    // The mappings from raw bits, public so that their ends can be checked directly.
    // 0 → 0 and all ones → 1.
    static float UnitFromBits(std::uint32_t bits);
    // 0 → min and all ones → max, exactly, never outside [min, max].
    static float FloatFromBits(float min, float max, std::uint32_t bits);
    // Multiply-shift onto [0, span): 0 → 0 and all ones → span - 1. Slightly biased on its
    // own; the integer draws reject the few raw values that would make it so.
    static std::uint32_t ScaleBits(std::uint32_t bits, std::uint32_t span);

  private:
    void Seed(std::uint64_t seed);
    // Uniform in [0, span), span > 0.
    std::uint32_t Below(std::uint32_t span);

    State current;
};

}  // namespace engine
