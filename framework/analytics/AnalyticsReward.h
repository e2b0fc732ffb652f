#pragma once

#include <string_view>

namespace Kestrow::Framework::Analytics {

// What analytics needs of a granted reward. Rewards live in the game above the framework,
// so the grant hands over its kind and its name rather than the record; both views last as
// long as the call.
struct AnalyticsReward {
    // The kind's name: "Currency", "Character", "CharacterCategory".
    std::string_view rewardType;
    // The designer's name of the reward, sent as the resource's item id.
    std::string_view name;
};

}  // namespace Kestrow::Framework::Analytics
