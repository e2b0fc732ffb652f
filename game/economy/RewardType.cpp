/*
 * Finds a kind of reward by name through a fixed table of factories, and gives the base class its
 * default behaviour. A lookup makes the kinds one after another and compares the name each
 * reports, so the names live in the subclasses alone. SetFlags uses that lookup to copy a kind's
 * flags into the record that names it.
 */
#include "game/economy/RewardType.h"

#include <array>

#include "game/economy/CharacterCategoryRewardType.h"
#include "game/economy/CharacterRewardType.h"
#include "game/economy/CurrencyRewardType.h"

namespace Kestrow::Pelloran::Economy {
namespace {

using Factory = std::unique_ptr<RewardType> (*)();

template <typename Kind>
std::unique_ptr<RewardType> Make() {
    return std::make_unique<Kind>();
}

// Every kind there is, in the order designers see them listed.
constexpr std::array<Factory, 3> kKinds = {
    &Make<CharacterCategoryRewardType>,
    &Make<CharacterRewardType>,
    &Make<CurrencyRewardType>,
};

}  // namespace

void RewardType::GrantReward(const Reward& /*reward*/, int /*value*/) const {}

void RewardType::SpecialEditor(std::string_view /*input*/) {}

bool RewardType::IsRewardAvailable(const Reward& /*reward*/) const {
    return true;
}

// The answer comes from a fresh instance of the named kind, so isTranslatable set on this object
// does not affect it.
bool RewardType::GetIsTranslatable(std::string_view name) const {
    for (Factory make : kKinds) {
        const std::unique_ptr<RewardType> kind = make();
        if (kind->GetRewardType() == name) {
            return kind->IsTranslatable();
        }
    }
    return false;
}

const std::vector<std::string>& RewardType::GetRewardTypes() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> built;
        for (Factory make : kKinds) {
            // The temporary kind lives until the end of this statement, long enough for its name
            // to be copied into the string.
            built.emplace_back(make()->GetRewardType());
        }
        return built;
    }();
    return names;
}

std::unique_ptr<RewardType> RewardType::GetTypeFromName(std::string_view name) {
    for (Factory make : kKinds) {
        std::unique_ptr<RewardType> kind = make();
        if (kind->GetRewardType() == name) {
            return kind;
        }
    }
    return nullptr;
}

std::unique_ptr<RewardType> RewardType::GetRewardTypeFromName(std::string_view name) {
    return GetTypeFromName(name);
}

RewardType::TypeFlags RewardType::GetFlags(std::string_view typeString) {
    const std::unique_ptr<RewardType> kind = GetTypeFromName(typeString);
    // Null can mean an unknown name or a kind without flags.
    return kind ? kind->Flags() : Null;
}

void RewardType::SetFlags() {
    // A flag already set marks the work as done, so changing rewardType afterwards does not
    // refresh it.
    if (flag != Null) {
        return;
    }
    const std::unique_ptr<RewardType> kind = GetTypeFromName(rewardType);
    if (!kind) {
        return;
    }
    flag = kind->Flags();
    if ((flag & ShowAsEnum) != 0) {
        enumString = kind->EnumString();
    }
}

}  // namespace Kestrow::Pelloran::Economy
