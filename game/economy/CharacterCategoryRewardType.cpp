/*
 * Passes a granted reward and its value on to the `Unlock` handler. The empty case is tested first
 * because calling an empty std::function throws.
 */
#include "game/economy/CharacterCategoryRewardType.h"

#include "game/economy/Reward.h"
#include "platform/engine/Log.h"

namespace Kestrow::Pelloran::Economy {

void CharacterCategoryRewardType::GrantReward(const Reward& reward, int value) const {
    if (!Unlock) {
        engine::Log::Warning(
            "CharacterCategoryRewardType: no character catalogue to unlock from; reward {} "
            "({}) grants nothing",
            reward.name, value);
        return;
    }
    Unlock(reward, value);
}

}  // namespace Kestrow::Pelloran::Economy
