#pragma once

#include <functional>

#include "game/economy/RewardType.h"

namespace Kestrow::Pelloran::Economy {

// Unlocks a random still-locked character of the category `intValue`. The characters keep their own
// catalogue and hand their unlocking in through `Unlock`; until something fills it the grant only
// says that it gave nothing.
class CharacterCategoryRewardType : public RewardType {
  public:
    using UnlockHandler = std::function<void(const Reward& reward, int value)>;

    // Filled by the owner of the characters while it lives; empty in between.
    static inline UnlockHandler Unlock;

    CharacterCategoryRewardType() : RewardType("CharacterCategory") {}

    std::string_view GetRewardType() const override { return "CharacterCategory"; }
    TypeFlags Flags() const override {
        return static_cast<TypeFlags>(UsesSpecialEditor | AllowRandom | ShowAsEnum);
    }
    void GrantReward(const Reward& reward, int value) const override;
};

}  // namespace Kestrow::Pelloran::Economy
