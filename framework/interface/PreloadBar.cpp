/*
 * Eases a slider towards the progress of a scene load each frame, doing nothing until loadOp is
 * set and stopping once the load reports 1.
 */
#include "framework/interface/PreloadBar.h"

#include <algorithm>

#include "platform/engine/time/Time.h"
#include "platform/engine/ui/Slider.h"

namespace Kestrow::Framework::Interface {

void PreloadBar::Awake() {
    instance = this;
}

void PreloadBar::OnDestroy() {
    instance.ResetIf(this);
}

float PreloadBar::NextBarState(float barState, float loadStateNow, float waited,
                               float minimumTime) {
    // No minimum time: the load alone decides.
    const float timeShare = minimumTime > 0.0f ? waited / minimumTime : 1.0f;
    // From a bar at 0.2, with the load at 0.9 and 1.5 of 3 seconds gone, the smaller share is 0.5,
    // scaled to about 0.56, so the bar moves to about 0.38.
    return kEasing * barState + (1.0f - kEasing) * std::min(loadStateNow, timeShare) * kFullAtReady;
}

void PreloadBar::Update() {
    if (!loadOp || loadState >= 1.0f) {
        return;
    }
    wait += engine::Time::deltaTime();
    loadState = std::max(loadState, loadOp->progress());
    loadBarState = NextBarState(loadBarState, loadState, wait, minimumLoadTime);
    if (engine::ui::Slider* slider = GetComponent<engine::ui::Slider>()) {
        slider->SetValue(loadBarState);
    }
}

}  // namespace Kestrow::Framework::Interface
