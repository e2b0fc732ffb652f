/*
 * Turns a designer asset into a list of rewards that is searched by name. Load opens the asset and
 * passes it to FromAsset, which reads the entries in order, logs and drops those that fail, and
 * keeps the rest. LoadOrEmpty wraps Load so that its caller gets an empty list instead of an
 * AssetError.
 */
#include "game/economy/RewardManager.h"

#include <string>

#include "platform/engine/DesignerAsset.h"
#include "platform/engine/Log.h"

namespace Kestrow::Pelloran::Economy {
namespace {

constexpr engine::Range<int> kValues{0, RewardManager::kMaxValue};
// A step past the largest value would round every draw to nothing.
constexpr engine::Range<int> kSteps{0, RewardManager::kMaxValue};

Reward ReadReward(const engine::DesignerAsset& entry) {
    Reward reward;
    const auto kind = entry.Get<std::string>("rewardType");
    // Checked here because SetFlags returns silently on an unknown name and would leave the reward
    // without flags.
    if (!RewardType::GetTypeFromName(kind)) {
        entry.Fail("rewardType", "no reward kind is called '" + kind + "'");
    }
    reward.rewardType.RewardTypeString(kind);
    // Looks the kind up by the text stored just above, so that text must be set first.
    reward.rewardType.SetFlags();
    reward.rewardEventInt = entry.Get<int>("rewardEventInt", 0);
    reward.name = entry.Get<std::string>("name");
    reward.rewardTerm = entry.Get<std::string>("rewardTerm", std::string{});
    reward.selectionIndex = entry.Get<int>("selectionIndex", 0);
    reward.isFixed = entry.Get<bool>("isFixed", true);
    reward.isOrdered = entry.Get<bool>("isOrdered", false);
    reward.intValue = entry.GetInRange<int>("intValue", kValues, 0);
    reward.minValue = entry.GetInRange<int>("minValue", kValues, 0);
    reward.maxValue = entry.GetInRange<int>("maxValue", kValues, 0);
    reward.roundTo = entry.GetInRange<int>("roundTo", kSteps, 0);
    reward.boolValue = entry.Get<bool>("boolValue", false);
    reward.intListValue = entry.Get<std::vector<int>>("intListValue", std::vector<int>{});
    // Only a drawn reward needs ordered bounds. With minValue 20 and maxValue left out, 0 < 20
    // refuses the entry; equal bounds pass.
    if (!reward.isFixed && reward.maxValue < reward.minValue) {
        entry.Fail("maxValue", "must be at least minValue (" + std::to_string(reward.minValue) +
                                   "), found " + std::to_string(reward.maxValue));
    }
    return reward;
}

}  // namespace

std::unique_ptr<RewardManager> RewardManager::Load(std::string_view relativePath) {
    return FromAsset(engine::DesignerAsset::Load(relativePath));
}

// The "Rewards" lookup sits outside the try, so an asset without that list fails as a whole, while
// a bad entry costs only itself.
std::unique_ptr<RewardManager> RewardManager::FromAsset(const engine::DesignerAsset& asset) {
    auto list = std::make_unique<RewardManager>();
    for (const engine::DesignerAsset& entry : asset.Objects("Rewards")) {
        try {
            Reward reward = ReadReward(entry);
            // The first entry of a name wins. The pointer is only compared with null, since the
            // push_back below may move the records.
            if (list->GetReward(reward.name) != nullptr) {
                entry.Fail("name", "a second reward called '" + reward.name + "'");
            }
            list->Rewards.push_back(std::move(reward));
        } catch (const engine::AssetError& error) {
            engine::Log::Warning("Reward left out: {}", error.what());
        }
    }
    return list;
}

std::unique_ptr<RewardManager> RewardManager::LoadOrEmpty(std::string_view relativePath) {
    // Only AssetError is turned into an empty list; any other exception still reaches the caller.
    try {
        return Load(relativePath);
    } catch (const engine::AssetError& error) {
        engine::Log::Error("No rewards: {}", error.what());
        return std::make_unique<RewardManager>();
    }
}

const Reward* RewardManager::GetReward(std::string_view name) const {
    for (const Reward& reward : Rewards) {
        if (reward.name == name) {
            return &reward;
        }
    }
    return nullptr;
}

}  // namespace Kestrow::Pelloran::Economy
