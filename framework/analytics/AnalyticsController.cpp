/*
 * Turns game happenings into analytics events: completions, unlocks and progress go out as design
 * events with colon-separated names, currency gained or spent as resource events. The currency
 * reports share Resource, which fills in the currency and item type names. Only ProgressUpdated
 * keeps state, a milestone count read from the save layer on first use and written back after each
 * milestone sent.
 */
#include "framework/analytics/AnalyticsController.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "framework/saving/SaveManager.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/Log.h"
#include "platform/localization/LocalizationManager.h"

namespace Kestrow::Framework::Analytics {
namespace {

using analytics::AnalyticsService;
using analytics::ResourceFlow;

// The direction lies in `flow` alone: a spend comes in as a positive amount with Sink, not as a
// negative one.
void Resource(ResourceFlow flow, int amount, AnalyticsController::ItemType itemType,
              std::string_view itemId) {
    // A float holds whole amounts exactly up to 16,777,216; larger ones may be rounded.
    AnalyticsService::ResourceEvent(
        flow, AnalyticsController::CurrencyTypeName(AnalyticsController::CurrencyType::currency),
        static_cast<float>(amount), AnalyticsController::ItemTypeName(itemType), itemId);
}

}  // namespace

std::string_view AnalyticsController::ItemTypeName(ItemType type) {
    switch (type) {
        case ItemType::reward:
            return "reward";
        case ItemType::iap:
            return "iap";
        case ItemType::character:
            return "character";
        case ItemType::progression:
            return "progression";
        case ItemType::pickup:
            return "pickup";
    }
    // Each enumerator returns above, so only a value cast from some other number gets here.
    return "reward";
}

// With one enumerator the argument cannot change the answer; a second currency would need a
// switch, as in ItemTypeName.
std::string_view AnalyticsController::CurrencyTypeName(CurrencyType /*type*/) {
    return "currency";
}

void AnalyticsController::RunFinished(int amountEarned) {
    engine::Log::Info("RunFinished earned: {}", amountEarned);
    // A run without pickups is logged but sends no event.
    if (amountEarned > 0) {
        Resource(ResourceFlow::Source, amountEarned, ItemType::pickup, kPickupItemId);
    }
}

void AnalyticsController::ReviveActivated(int amountSpend) {
    if (amountSpend > 0) {
        Resource(ResourceFlow::Sink, amountSpend, ItemType::progression, kReviveItemId);
    }
}

void AnalyticsController::RewardActivated(const AnalyticsReward& reward, int amountEarned) {
    // Compared as text, so the kind must match exactly, case included.
    if (reward.rewardType == kCurrencyRewardType) {
        Resource(ResourceFlow::Source, amountEarned, ItemType::reward, reward.name);
    }
}

void AnalyticsController::ChallengeCompleted(int challengeId) {
    AnalyticsService::DesignEvent(fmt::format("Challenges:Completed:{}", challengeId));
}

void AnalyticsController::ChallengeSkipped(int challengeId, int amountSpend) {
    AnalyticsService::DesignEvent(fmt::format("Challenges:Skipped:{}", challengeId));
    // The skip is already counted above; a free one has no spend to add.
    if (amountSpend > 0) {
        Resource(ResourceFlow::Sink, amountSpend, ItemType::progression, kChallengeSkipItemId);
    }
}

void AnalyticsController::CharacterUnlocked(const AnalyticsCharacter& character) {
    AnalyticsService::DesignEvent(fmt::format("Characters:Unlocked:{}", character.unlockedCount));
    if (!character.categoryInUnlockMachine) {
        std::string category = localization::LocalizationManager::Translate(character.categoryTerm);
        // Position 3 in a category translated as "Night Owls" is sent as "Characters:NightOwls:3".
        std::erase(category, ' ');
        AnalyticsService::DesignEvent(
            fmt::format("Characters:{}:{}", category, character.positionInCategory));
    }
    // A drawn character costs the machine's price, and a character a reward or a statistic
    // unlocked costs nothing: the charge is what was spent, wherever the character came from.
    if (character.amountSpend > 0) {
        Resource(ResourceFlow::Sink, character.amountSpend, ItemType::character, character.name);
    }
}

void AnalyticsController::ProgressUpdated(int percentage) {
    const std::string_view key =
        AnalyticsControllerSaveKeys::amountOfProgressUpdatesSend.identifier;
    // With nothing saved the count starts at 0, which makes the first milestone one full step.
    if (amountOfProgressUpdatesSend == -1) {
        amountOfProgressUpdatesSend =
            Saving::SaveManager::Exists(key) ? Saving::SaveManager::Load<int>(key) : 0;
    }
    // With steps of 5 and 3 milestones sent, next is 5 * (3 + 1) = 20: 19 returns, 20 sends
    // "Progress:20" and the count becomes 4. One call sends at most one milestone.
    const int next = progressUpateSteps * (amountOfProgressUpdatesSend + 1);
    if (percentage < next) {
        return;
    }
    ++amountOfProgressUpdatesSend;
    AnalyticsService::DesignEvent(fmt::format("Progress:{}", next));
    // The count is saved, not the percentage, so its meaning depends on the step: 4 stands for 20
    // percent at steps of 5, but 40 at steps of 10.
    Saving::SaveManager::Save(amountOfProgressUpdatesSend, key);
}

}  // namespace Kestrow::Framework::Analytics
