#pragma once

#include <memory>
#include <unordered_map>

#include "framework/animation/KestrowAnimationWrapper.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Kestrow::Framework::Animation {

class KestrowAnimator;

// Plays one animator's description (the template, `animator`) on many objects: each object
// gets its own copy of the description, made the first time it is asked for, which the
// template animator then plays (its sequences run on the template animator). Every play
// needs the template animator's object active; otherwise it logs a warning and does
// nothing. An object whose button is not interactable is not animated.
//
// Main thread only.
class KestrowMultiAnimator : public engine::Component {
  public:
    using WrapperPtr = std::shared_ptr<KestrowAnimationWrapper>;

    // The object's description, made from the template when it has none yet: `duration`,
    // `curveOffset` and `delay` replace the template's values where above 0.
    WrapperPtr CreateAnimation(engine::GameObject& object, float curveOffset, float delay,
                               float duration);
    // The object's description, made with the template's own values when missing.
    WrapperPtr GetAnimation(engine::GameObject& object);

    void Animate(engine::GameObject& object);
    // With `setupLerp` the object first takes its first frame; with `setAnimationData` its
    // values are computed again.
    void Animate(engine::GameObject& object, bool setupLerp, bool setAnimationData);
    void AnimateWithoutDelay(engine::GameObject& object);
    void AnimateBackwards(engine::GameObject& object);
    void AnimateBackwards(engine::GameObject& object, bool setupLerp, bool setAnimationData);
    void AnimateBackwardsWithoutDelay(engine::GameObject& object);
    void AnimateBackwardsWithNewDelay(engine::GameObject& object, float delay);
    // Finishes, stops and resets the object's animation.
    void Disable(engine::GameObject& object);
    void StopAnimating(engine::GameObject& object);
    // Stops the template's own description.
    void StopAllAnimations();

    engine::Ref<KestrowAnimator> animator;

    struct Entry {
        engine::Ref<engine::GameObject> object;
        WrapperPtr wrapper;
    };
    // By object; an entry whose object has gone is replaced when its address comes back.
    std::unordered_map<const engine::GameObject*, Entry> animations;

  private:
    // The template animator when it can play (logs the warning otherwise).
    KestrowAnimator* PlayableAnimator(const engine::GameObject& object) const;
    WrapperPtr FindAnimation(const engine::GameObject& object) const;
    void Play(engine::GameObject& object, bool animateWithDelay, bool isBackwards,
              float overrideDelay = 0.0f, bool isOverrideDelay = false);
    // A play with delay after, as asked, the first frame applied and the data computed anew.
    void PlayPrepared(engine::GameObject& object, bool setupLerp, bool setAnimationData,
                      bool isBackwards);
};

}  // namespace Kestrow::Framework::Animation
