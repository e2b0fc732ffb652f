#pragma once

#include "platform/engine/Component.h"

namespace Kestrow::Framework::Animation {

// What screens call to play an animation component forwards or backwards, with or without
// its delay. The base does nothing; KestrowAnimator and KestrowAnimationActivator play.
class KestrowAnimation : public engine::Component {
  public:
    virtual void DoAnimate() {}
    virtual void DoAnimateBackwards() {}
    virtual void DoAnimateWithoutDelay() {}
    virtual void DoAnimateBackwardsWithoutDelay() {}
    // Backwards, after `delay` seconds instead of the description's own delay.
    virtual void DoAnimateBackwardsWithNewDelay(float /*delay*/) {}

  protected:
    KestrowAnimation() = default;
};

}  // namespace Kestrow::Framework::Animation
