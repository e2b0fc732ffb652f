/*
 * Shows and hides an indicator object with tweens and two named timers, one for the automatic hide
 * and one for switching the object off. Both calls first cancel the timers that would disturb
 * them, and `showing` makes a repeated hide return before it replays the tweens.
 */
#include "framework/interface/LoadingIndicatorController.h"

#include <algorithm>

namespace Kestrow::Framework::Interface {

void LoadingIndicatorController::ShowIndicator() {
    // A hide still going would switch the object off under the new showing, and an earlier
    // show's timer would cut this one short.
    CancelInvoke(kDisableCall);
    CancelInvoke(kHideCall);
    if (indicatorObject) {
        indicatorObject->SetActive(true);
    }
    for (const engine::Ref<tween::TweenAnimation>& animation : openCloseAnimations) {
        if (animation) {
            animation->PlayForward();
        }
    }
    showing = true;
    Invoke(kHideCall, maxTimeShown, [this] { HideIndicator(); });
}

void LoadingIndicatorController::HideIndicator() {
    CancelInvoke(kHideCall);
    if (!showing) {
        return;
    }
    for (const engine::Ref<tween::TweenAnimation>& animation : openCloseAnimations) {
        if (animation) {
            animation->PlayBackwards();
        }
    }
    showing = false;
    // The object stays active until the slowest tween has run back: tweens of 0.2 and 0.5 seconds
    // give a delay of 0.5, and no tweens give 0.
    Invoke(kDisableCall, LongestTween(), [this] {
        if (indicatorObject) {
            indicatorObject->SetActive(false);
        }
    });
}

float LoadingIndicatorController::LongestTween() const {
    float longest = 0.0f;
    for (const engine::Ref<tween::TweenAnimation>& animation : openCloseAnimations) {
        if (animation) {
            longest = std::max(longest, animation->duration());
        }
    }
    return longest;
}

}  // namespace Kestrow::Framework::Interface
