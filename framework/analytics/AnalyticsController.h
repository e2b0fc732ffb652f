#pragma once

#include <string_view>

#include "framework/analytics/IAnalyticsController.h"
#include "framework/saving/SaveIdentifier.h"
#include "framework/saving/SaveKeyPair.h"

namespace Kestrow::Framework::Analytics {

// The game's analytics: each happening becomes a design or resource event of the analytics
// service, and the progress milestones already reported are kept through the save layer so
// that no milestone is sent twice across sessions.
class AnalyticsController : public IAnalyticsController {
  public:
    // Sent by their member names; the numbers are the service's own.
    enum class ItemType { reward = 0, iap = 1, character = 2, progression = 3, pickup = 4 };
    enum class CurrencyType { currency = 0 };

    static std::string_view ItemTypeName(ItemType type);
    static std::string_view CurrencyTypeName(CurrencyType type);

    struct AnalyticsControllerSaveKeys : Saving::SaveIdentifier {
        // The number of progress milestones already sent.
        static inline const Saving::SaveKeyPair amountOfProgressUpdatesSend{
            "AnalyticsController_LastSendPercentage", Saving::SaveObjectType::Integer};
    };

    // The only reward kind that moves currency; the character kinds report their unlocks.
    static constexpr std::string_view kCurrencyRewardType = "Currency";
    static constexpr std::string_view kPickupItemId = "currencyPickup";
    static constexpr std::string_view kReviveItemId = "revive";
    static constexpr std::string_view kChallengeSkipItemId = "challengeSkip";

    void ChallengeCompleted(int challengeId) override;
    void ChallengeSkipped(int challengeId, int amountSpend) override;
    void CharacterUnlocked(const AnalyticsCharacter& character) override;
    void ProgressUpdated(int percentage) override;
    void ReviveActivated(int amountSpend) override;
    void RewardActivated(const AnalyticsReward& reward, int amountEarned) override;
    void RunFinished(int amountEarned) override;

    // -1 until the first progress report loads it.
    int amountOfProgressUpdatesSend = -1;
    // Percentage points between two milestones.
    int progressUpateSteps = 5;
};

}  // namespace Kestrow::Framework::Analytics
