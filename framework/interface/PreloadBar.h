#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneLoadOperation.h"

namespace Kestrow::Framework::Interface {

// The loading screen's progress bar: drives the slider on its object from the scene load
// that the loading controller hands it, easing towards the smaller of the load's progress
// and the share of `minimumLoadTime` gone by, so it never runs ahead of the time the screen
// is kept up.
class PreloadBar : public engine::Component {
  public:
    static inline engine::Ref<PreloadBar> instance;
    // Loading stops at 0.9 until the scene may switch; this shows 0.9 as a full bar.
    static constexpr float kFullAtReady = 1.1111112f;
    // The share of the remaining distance the bar covers each frame.
    static constexpr float kEasing = 0.5f;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The bar's value for the next frame.
    static float NextBarState(float barState, float loadState, float wait, float minimumTime);

    std::shared_ptr<engine::SceneLoadOperation> loadOp;
    float minimumLoadTime = 3.0f;  // seconds
    float wait = 0.0f;             // seconds since the load was handed over
    float loadState = 0.0f;        // the highest progress seen
    float loadBarState = 0.0f;     // what the slider shows
};

}  // namespace Kestrow::Framework::Interface
