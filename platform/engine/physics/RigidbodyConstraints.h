/*
 * A bit set of frozen axes, together with the operators that a scoped enum lacks, so that flags
 * can be combined, masked, inverted and tested without casts.
 */
#pragma once

#include <cstdint>

namespace engine {

// Axes a body may not move along or turn about (world axes), combinable with | and &.
enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    // Single axes start at bit 1, so the combined values are 14 for FreezePosition, 112 for
    // FreezeRotation and 126 for FreezeAll.
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) noexcept {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) |
                                             static_cast<std::uint32_t>(b));
}

constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) noexcept {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) &
                                             static_cast<std::uint32_t>(b));
}

// Masked to FreezeAll so the result holds named axes only: ~FreezePosition equals FreezeRotation,
// and ~FreezeAll equals None.
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) noexcept {
    return static_cast<RigidbodyConstraints>(
        ~static_cast<std::uint32_t>(a) &
        static_cast<std::uint32_t>(RigidbodyConstraints::FreezeAll));
}

// One shared axis is enough, so FreezePositionY matches FreezePosition; with None on either side
// the answer is false.
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) noexcept {
    return (set & flags) != RigidbodyConstraints::None;
}

}  // namespace engine
