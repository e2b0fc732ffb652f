#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "game/economy/Reward.h"

namespace engine {
class DesignerAsset;
}  // namespace engine

namespace Kestrow::Pelloran::Economy {

// The designer's list of rewards (assets/economy/rewards.json): what challenges and other
// sources hand out, found by name.
//
//     {"Rewards": [{"name": "ChallengeCoins", "rewardType": "Currency", "rewardTerm":
//                   "Currency", "isFixed": false, "minValue": 20, "maxValue": 60,
//                   "roundTo": 5}]}
//
// A reward the game could not give (an unknown kind, a range upside down, a value past what
// the balance shows) is logged with its file and field and left out; the others stay.
class RewardManager {
  public:
    // The most one reward may be worth: the currency pill shows six digits.
    static constexpr int kMaxValue = 999999;

    // Throws engine::AssetError naming the file when it is missing or no list of rewards.
    static std::unique_ptr<RewardManager> Load(std::string_view relativePath);
    static std::unique_ptr<RewardManager> FromAsset(const engine::DesignerAsset& asset);
    // As Load, but a file that cannot be read is logged and gives an empty list: no reward
    // is better than one the designer never meant.
    static std::unique_ptr<RewardManager> LoadOrEmpty(std::string_view relativePath);

    // The game scene's list, set when the scene is built; none before.
    static inline std::shared_ptr<const RewardManager> instance;

    // The first reward of that name; nullptr when there is none.
    const Reward* GetReward(std::string_view name) const;

    // Rewards are records that outlive every grant (Reward::LastReward points at them), so
    // they stay where they are: the list is filled once and never grows after.
    std::vector<Reward> Rewards;
};

}  // namespace Kestrow::Pelloran::Economy
