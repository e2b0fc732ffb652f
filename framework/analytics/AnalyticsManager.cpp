/*
 * Passes each analytics report on to the one controller kept in a function-local static, or drops
 * it when that controller is null. Setting or resetting swaps the controller for the reports that
 * follow. Amounts are handed over unchecked; which of them become events is the controller's
 * decision.
 */
#include "framework/analytics/AnalyticsManager.h"

#include "framework/analytics/AnalyticsController.h"

namespace Kestrow::Framework::Analytics {
namespace {

// Starts out with a real controller, so a null pointer means that null was set, not that none has
// been made yet.
struct Holder {
    std::unique_ptr<IAnalyticsController> controller = std::make_unique<AnalyticsController>();
};

Holder& Current() {
    // Built on the first call rather than at program start, so it does not depend on the
    // initialisation order of other statics.
    static Holder holder;
    return holder;
}

}  // namespace

void AnalyticsManager::SetAnalyticController(
    std::unique_ptr<IAnalyticsController> analyticsControllerImpl) {
    // The previous controller is destroyed here, so a raw pointer taken from Current() must not be
    // kept across this call.
    Current().controller = std::move(analyticsControllerImpl);
}

void AnalyticsManager::ResetController() {
    Current().controller = std::make_unique<AnalyticsController>();
}

void AnalyticsManager::RunFinished(int amountEarned) {
    if (IAnalyticsController* controller = Current().controller.get()) {
        controller->RunFinished(amountEarned);
    }
}

void AnalyticsManager::ChallengeCompleted(int challengeId) {
    if (IAnalyticsController* controller = Current().controller.get()) {
        controller->ChallengeCompleted(challengeId);
    }
}

void AnalyticsManager::ChallengeSkipped(int challengeId, int amountSpend) {
    if (IAnalyticsController* controller = Current().controller.get()) {
        controller->ChallengeSkipped(challengeId, amountSpend);
    }
}

void AnalyticsManager::CharacterUnlocked(const AnalyticsCharacter& character) {
    if (IAnalyticsController* controller = Current().controller.get()) {
        controller->CharacterUnlocked(character);
    }
}

void AnalyticsManager::ProgressUpdated(int percentage) {
    if (IAnalyticsController* controller = Current().controller.get()) {
        controller->ProgressUpdated(percentage);
    }
}

void AnalyticsManager::ReviveActivated(int amountSpend) {
    if (IAnalyticsController* controller = Current().controller.get()) {
        controller->ReviveActivated(amountSpend);
    }
}

bool AnalyticsManager::RewardActivated(const AnalyticsReward& reward, int amountEarned) {
    IAnalyticsController* controller = Current().controller.get();
    if (controller == nullptr) {
        return false;
    }
    controller->RewardActivated(reward, amountEarned);
    // True means a controller took the report, not that an event went out: AnalyticsController
    // sends none for a reward that is not currency.
    return true;
}

}  // namespace Kestrow::Framework::Analytics
