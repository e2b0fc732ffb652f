#pragma once

#include "framework/analytics/AnalyticsCharacter.h"
#include "framework/analytics/AnalyticsReward.h"

namespace Kestrow::Framework::Analytics {

// What the game reports to analytics, one operation per happening. The facade holds one
// implementation; a test or another service swaps in its own.
class IAnalyticsController {
  public:
    virtual ~IAnalyticsController() = default;

    virtual void ChallengeCompleted(int challengeId) = 0;
    // The currency the skip took: spent currency is a sink like a revive's.
    virtual void ChallengeSkipped(int challengeId, int amountSpend) = 0;
    virtual void CharacterUnlocked(const AnalyticsCharacter& character) = 0;
    // The overall completion in whole percent.
    virtual void ProgressUpdated(int percentage) = 0;
    // The currency a revive took.
    virtual void ReviveActivated(int amountSpend) = 0;
    // The value this grant gave, drawn once for it.
    virtual void RewardActivated(const AnalyticsReward& reward, int amountEarned) = 0;
    // The currency the run picked up.
    virtual void RunFinished(int amountEarned) = 0;
};

}  // namespace Kestrow::Framework::Analytics
