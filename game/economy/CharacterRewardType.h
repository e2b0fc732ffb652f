#pragma once

#include <functional>

#include "game/economy/RewardType.h"

namespace Kestrow::Pelloran::Economy {

// Unlocks the first still-locked character of `intListValue` (shuffled first unless `isOrdered`).
// The characters keep their own catalogue and hand their unlocking in through `Unlock`; until
// something fills it the grant only says that it gave nothing.
class CharacterRewardType : public RewardType {
  public:
    using UnlockHandler = std::function<void(const Reward& reward, int value)>;

    // Filled by the owner of the characters while it lives; empty in between.
    static inline UnlockHandler Unlock;

    CharacterRewardType() : RewardType("Character") {}

    std::string_view GetRewardType() const override { return "Character"; }
    TypeFlags Flags() const override {
        return static_cast<TypeFlags>(UsesSpecialEditor | AllowRandom | ShowNothing);
    }
    void GrantReward(const Reward& reward, int value) const override;
};

}  // namespace Kestrow::Pelloran::Economy
