/*
 * Fans one play request out to a list of multi-animators, with this component's own game object as
 * the target. PlayAll and OnEnable fetch a description per entry, hook its notifications and then
 * start it, so a start announced during the play call already reaches this activator's listeners.
 * Both rebuild tempLerps, leaving null for empty entries, while hooked_ lives on across plays and
 * stops a live description from being hooked twice.
 */
#include "framework/animation/KestrowAnimationActivator.h"

#include <algorithm>

#include "framework/animation/KestrowMultiAnimator.h"

namespace Kestrow::Framework::Animation {

// Hooks whatever tempLerps holds by now; Hook passes over descriptions that OnEnable or PlayAll
// has already hooked, so they do not notify twice.
void KestrowAnimationActivator::Start() {
    for (const WrapperPtr& wrapper : tempLerps) {
        Hook(wrapper);
    }
}

void KestrowAnimationActivator::OnEnable() {
    tempLerps.assign(multiAnimations.size(), nullptr);
    for (std::size_t i = 0; i < multiAnimations.size(); ++i) {
        KestrowMultiAnimator* multi = multiAnimations[i].get();
        if (multi == nullptr) {
            continue;
        }
        if (OnEnabledForward || OnEnabledBackwards) {
            // This fetches the description without handing over curveOffset, delay and duration,
            // which PlayAll does pass on.
            tempLerps[i] = multi->GetAnimation(gameObject());
            Hook(tempLerps[i]);
        }
        if (OnEnabledForward) {
            multi->Animate(gameObject());
        }
        // With both flags set, the backwards call comes right after the forwards one on the same
        // object.
        if (OnEnabledBackwards) {
            multi->AnimateBackwards(gameObject());
        }
    }
}

void KestrowAnimationActivator::OnDisable() {
    for (const engine::Ref<KestrowMultiAnimator>& entry : multiAnimations) {
        if (KestrowMultiAnimator* multi = entry.get()) {
            multi->Disable(gameObject());
        }
    }
}

void KestrowAnimationActivator::DoAnimate() {
    PlayAll(Play::Forward);
}

void KestrowAnimationActivator::DoAnimateBackwards() {
    PlayAll(Play::Backwards);
}

void KestrowAnimationActivator::DoAnimateWithoutDelay() {
    PlayAll(Play::ForwardWithoutDelay);
}

void KestrowAnimationActivator::DoAnimateBackwardsWithoutDelay() {
    PlayAll(Play::BackwardsWithoutDelay);
}

void KestrowAnimationActivator::DoAnimateBackwardsWithNewDelay(float newDelay) {
    PlayAll(Play::BackwardsWithNewDelay, newDelay);
}

void KestrowAnimationActivator::PlayAll(Play play, float newDelay) {
    tempLerps.assign(multiAnimations.size(), nullptr);
    engine::GameObject& own = gameObject();
    for (std::size_t i = 0; i < multiAnimations.size(); ++i) {
        KestrowMultiAnimator* multi = multiAnimations[i].get();
        if (multi == nullptr) {
            continue;
        }
        tempLerps[i] = multi->CreateAnimation(own, curveOffset, delay, duration);
        Hook(tempLerps[i]);
        switch (play) {
            case Play::Forward:
                multi->Animate(own);
                break;
            case Play::Backwards:
                multi->AnimateBackwards(own);
                break;
            case Play::ForwardWithoutDelay:
                multi->AnimateWithoutDelay(own);
                break;
            case Play::BackwardsWithoutDelay:
                multi->AnimateBackwardsWithoutDelay(own);
                break;
            case Play::BackwardsWithNewDelay:
                multi->AnimateBackwardsWithNewDelay(own, newDelay);
                break;
        }
    }
}

void KestrowAnimationActivator::Hook(const WrapperPtr& wrapper) {
    if (!wrapper) {
        return;
    }
    // Two pointers share an owner when neither orders before the other; this needs no lock and
    // also works on expired entries.
    const bool already = std::any_of(hooked_.begin(), hooked_.end(), [&wrapper](const auto& weak) {
        return !weak.owner_before(wrapper) && !wrapper.owner_before(weak);
    });
    if (already) {
        return;
    }
    // Dropping expired entries keeps the list from growing as descriptions come and go.
    std::erase_if(hooked_, [](const auto& weak) { return weak.expired(); });
    // Stored weakly, so hooking does not keep a description alive.
    hooked_.push_back(wrapper);
    // The activator may go before the description (the multi-animator owns it).
    const engine::Ref<KestrowAnimationActivator> self(this);
    wrapper->OnStarted.AddListener([self] {
        if (KestrowAnimationActivator* activator = self.get()) {
            activator->OnStarted.Invoke();
        }
    });
    wrapper->OnFinished.AddListener([self] {
        if (KestrowAnimationActivator* activator = self.get()) {
            activator->OnFinished.Invoke();
        }
    });
}

}  // namespace Kestrow::Framework::Animation
