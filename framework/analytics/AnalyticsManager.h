#pragma once

#include <concepts>
#include <memory>
#include <utility>

#include "framework/analytics/IAnalyticsController.h"

namespace Kestrow::Framework::Analytics {

// The one way in to analytics: every report goes to the current controller, an
// AnalyticsController made on first use unless one was set. Main thread only.
//
//     AnalyticsManager::ReviveActivated(price);
//     AnalyticsManager::SetAnalyticController(RecordingController{});  // tests
class AnalyticsManager {
  public:
    AnalyticsManager() = delete;

    template <std::derived_from<IAnalyticsController> T>
    static void SetAnalyticController(T analyticsControllerImpl) {
        SetAnalyticController(std::make_unique<T>(std::move(analyticsControllerImpl)));
    }
    // Null leaves analytics silent: every report is dropped (RewardActivated answers false).
    static void SetAnalyticController(
        std::unique_ptr<IAnalyticsController> analyticsControllerImpl);
    // Back to a fresh AnalyticsController (tests: its milestone count loads again).
    static void ResetController();

    static void RunFinished(int amountEarned);
    static void ChallengeCompleted(int challengeId);
    static void ChallengeSkipped(int challengeId, int amountSpend);
    static void CharacterUnlocked(const AnalyticsCharacter& character);
    static void ProgressUpdated(int percentage);
    static void ReviveActivated(int amountSpend);
    // False when there is no controller to report to.
    static bool RewardActivated(const AnalyticsReward& reward, int amountEarned);
};

}  // namespace Kestrow::Framework::Analytics
