#include "platform/engine/math/RandomStream.h"

#include <algorithm>

namespace engine {
namespace {

// 24 bits is the float mantissa: every step of the unit grid is exactly representable.
constexpr int kUnitBits = 24;
constexpr float kUnitSteps = static_cast<float>((1u << kUnitBits) - 1u);

constexpr std::uint32_t RotateLeft(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

// splitmix64: spreads any seed, including small neighbouring ones, over the whole state.
std::uint64_t SplitMix64(std::uint64_t& x) {
    x += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

bool AllZero(const RandomStream::State& state) {
    return std::all_of(state.words.begin(), state.words.end(),
                       [](std::uint32_t w) { return w == 0; });
}

}  // namespace

void RandomStream::Seed(std::uint64_t seed) {
    std::uint64_t mix = seed;
    const std::uint64_t low = SplitMix64(mix);
    const std::uint64_t high = SplitMix64(mix);
    current.words = {static_cast<std::uint32_t>(low), static_cast<std::uint32_t>(low >> 32),
                     static_cast<std::uint32_t>(high), static_cast<std::uint32_t>(high >> 32)};
    if (AllZero(current)) {
        current.words[0] = 1;
    }
}

void RandomStream::SetState(const State& state) {
    if (AllZero(state)) {
        Seed(0);
        return;
    }
    current = state;
}

std::uint32_t RandomStream::NextBits() {
    auto& s = current.words;
    const std::uint32_t result = RotateLeft(s[1] * 5u, 7) * 9u;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = RotateLeft(s[3], 11);
    return result;
}

float RandomStream::UnitFromBits(std::uint32_t bits) {
    return static_cast<float>(bits >> (32 - kUnitBits)) / kUnitSteps;
}

float RandomStream::FloatFromBits(float min, float max, std::uint32_t bits) {
    const float unit = UnitFromBits(bits);
    // Two products rather than min + (max - min) * unit: exact at both ends and no overflow
    // when the ends are far apart.
    const float mixed = min * (1.0f - unit) + max * unit;
    return std::clamp(mixed, std::min(min, max), std::max(min, max));
}

std::uint32_t RandomStream::ScaleBits(std::uint32_t bits, std::uint32_t span) {
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(bits) * span) >> 32);
}

std::uint32_t RandomStream::Below(std::uint32_t span) {
    // Lemire's method: reject the (2^32 mod span) raw values that would over-weight the
    // low results.
    std::uint32_t bits = NextBits();
    auto low = static_cast<std::uint32_t>(static_cast<std::uint64_t>(bits) * span);
    if (low < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            bits = NextBits();
            low = static_cast<std::uint32_t>(static_cast<std::uint64_t>(bits) * span);
        }
    }
    return ScaleBits(bits, span);
}

int RandomStream::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(Below(span)));
}

int RandomStream::RangeInclusive(int min, int max) {
    if (max < min) {
        return min;
    }
    const std::int64_t count = static_cast<std::int64_t>(max) - min + 1;
    if (count > static_cast<std::int64_t>(UINT32_MAX)) {
        // Every int is a possible result: the raw bits, read as two's complement.
        return static_cast<int>(static_cast<std::int64_t>(NextBits()) + INT32_MIN);
    }
    const auto span = static_cast<std::uint32_t>(count);
    return static_cast<int>(min + static_cast<std::int64_t>(Below(span)));
}

float RandomStream::Range(float min, float max) {
    return FloatFromBits(min, max, NextBits());
}

float RandomStream::value() {
    return UnitFromBits(NextBits());
}

}  // namespace engine
