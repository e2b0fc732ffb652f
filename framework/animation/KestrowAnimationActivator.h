#pragma once

#include <memory>
#include <vector>

#include "framework/animation/KestrowAnimation.h"
#include "framework/animation/KestrowAnimationWrapper.h"
#include "platform/engine/CallbackList.h"
#include "platform/engine/Ref.h"

namespace Kestrow::Framework::Animation {

class KestrowMultiAnimator;

// Plays several multi-animators on its own object: each of the five operations makes (or
// finds) the object's description in every multi-animator of `multiAnimations`, with this
// activator's `curveOffset`, `delay` and `duration` where they are above 0, and plays it.
// When enabled it plays forwards and/or backwards as `OnEnabledForward` /
// `OnEnabledBackwards` say; when disabled it lets every multi-animator go of the object.
// `OnStarted` and `OnFinished` run whenever one of the descriptions it played starts or
// finishes a pass (each description is hooked once, the first time the activator plays it).
//
// Main thread only.
class KestrowAnimationActivator : public KestrowAnimation {
  public:
    using WrapperPtr = std::shared_ptr<KestrowAnimationWrapper>;

    void DoAnimate() override;
    void DoAnimateBackwards() override;
    void DoAnimateWithoutDelay() override;
    void DoAnimateBackwardsWithoutDelay() override;
    void DoAnimateBackwardsWithNewDelay(float newDelay) override;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    std::vector<engine::Ref<KestrowMultiAnimator>> multiAnimations;
    float curveOffset = 0.0f;  // 0: the template's
    float delay = 0.0f;        // seconds; 0: the template's
    float duration = 0.0f;     // seconds; 0: the template's
    bool OnEnabledForward = false;
    bool OnEnabledBackwards = false;
    engine::CallbackList<> OnStarted;
    engine::CallbackList<> OnFinished;
    WrapperPtr tempLerp;
    std::vector<WrapperPtr> tempLerps;  // parallel to multiAnimations

  private:
    enum class Play {
        Forward,
        Backwards,
        ForwardWithoutDelay,
        BackwardsWithoutDelay,
        BackwardsWithNewDelay
    };
    void PlayAll(Play play, float newDelay = 0.0f);
    // Runs OnStarted / OnFinished from the description's own notifications, once each.
    void Hook(const WrapperPtr& wrapper);

    std::vector<std::weak_ptr<KestrowAnimationWrapper>> hooked_;
};

}  // namespace Kestrow::Framework::Animation
