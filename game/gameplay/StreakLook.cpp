#include "game/gameplay/StreakLook.h"

#include <algorithm>

#include "game/gameplay/Player.h"

namespace Kestrow::Pelloran::Gameplay {
namespace {

// Cool teal, then gold, then coral: warmer and louder as the streak deepens, and fever a
// hot magenta of its own. Saturated enough to show over a bar's white flash and a pale sky. Every
// ink reads at 4.5:1 or better on its pill even where the pill lets a white sky through (the
// counter test measures it).
constexpr std::array<StreakLook, StreakLook::kTiers> kLooks{{
    // first stage: cool teal
    {.color = {0.22f, 0.90f, 0.78f, 1.0f},
     .sparks = 18,
     .sparkSpeed = 3.4f,
     .sparkSize = 0.30f,
     .ringSize = 2.6f,
     .popScale = 1.00f,
     .counterSize = 90.0f,
     .counterPill = {0.10f, 0.20f, 0.26f, 0.85f}},
    // second stage: gold
    {.color = {1.00f, 0.76f, 0.12f, 1.0f},
     .sparks = 28,
     .sparkSpeed = 4.2f,
     .sparkSize = 0.38f,
     .ringSize = 3.4f,
     .popScale = 1.15f,
     .counterSize = 102.0f,
     .counterPill = {0.24f, 0.14f, 0.06f, 0.85f}},
    // third stage and deeper: coral
    {.color = {1.00f, 0.45f, 0.30f, 1.0f},
     .sparks = 38,
     .sparkSpeed = 5.0f,
     .sparkSize = 0.44f,
     .ringSize = 4.2f,
     .popScale = 1.30f,
     .counterSize = 112.0f,
     .counterPill = {0.18f, 0.05f, 0.07f, 0.94f}},
    // fever: hot magenta
    {.color = {0.98f, 0.32f, 0.82f, 1.0f},
     .sparks = 56,
     .sparkSpeed = 6.0f,
     .sparkSize = 0.52f,
     .ringSize = 4.6f,
     .popScale = 1.50f,
     .counterSize = 120.0f,
     .counterPill = {0.15f, 0.03f, 0.15f, 0.95f}},
}};

}  // namespace

int StreakLook::Tier(int stage, bool fever) {
    if (fever) {
        return kFeverTier;
    }
    return std::clamp(stage, 0, kStageTiers - 1);
}

const StreakLook& StreakLook::ForTier(int tier) {
    return kLooks[static_cast<std::size_t>(std::clamp(tier, 0, kTiers - 1))];
}

int StreakLook::TierOfLanding(const Player& player) {
    int stage = player.PerfectJumpActiveSequence;
    if (player.PerfectJumpCounter == 0 && stage > 0) {
        --stage;
    }
    return Tier(stage, player.enableFeverMode);
}

float StreakLook::LargestPop() {
    float largest = 0.0f;
    for (const StreakLook& look : kLooks) {
        largest = std::max(largest, look.popScale);
    }
    return largest;
}

const std::array<StreakLook, StreakLook::kTiers>& StreakLook::Table() {
    return kLooks;
}

}  // namespace Kestrow::Pelloran::Gameplay
