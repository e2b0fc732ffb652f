#pragma once

#include <array>

#include <glm/vec4.hpp>

namespace Kestrow::Pelloran::Gameplay {

class Player;

// How loud a perfect landing looks at each depth of a streak: one row per tier, the burst,
// the "Perfect!" pop and the streak counter all reading the same row, so a glance at any of
// them tells how deep the streak is. The tiers are the streak's stages as the player counts
// them (held to the rows there are) and fever, which outranks every stage.
struct StreakLook {
    glm::vec4 color;        // the tier's colour: sparks, ring, pop and the counter's ink
    int sparks;             // in one burst
    float sparkSpeed;       // metres per second outwards
    float sparkSize;        // metres across
    float ringSize;         // metres across the shock ring at its widest
    float popScale;         // the "Perfect!" pop, times its base size
    float counterSize;      // the "×N" digits, reference pixels
    glm::vec4 counterPill;  // the counter's ground; dark enough for its ink on any sky

    static constexpr int kStageTiers = 3;
    static constexpr int kFeverTier = kStageTiers;
    static constexpr int kTiers = kStageTiers + 1;

    static int Tier(int stage, bool fever);
    static const StreakLook& ForTier(int tier);
    static const StreakLook& For(int stage, bool fever) { return ForTier(Tier(stage, fever)); }

    // The tier of the perfect landing the player has just judged. The player advances its
    // stage before the landing's effects are heard of, so the stage that paid for the landing
    // is the one before a fresh advance.
    static int TierOfLanding(const Player& player);

    static const std::array<StreakLook, kTiers>& Table();
    // The largest popScale of any tier.
    static float LargestPop();
};

}  // namespace Kestrow::Pelloran::Gameplay
