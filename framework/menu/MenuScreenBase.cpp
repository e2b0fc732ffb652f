/*
 * Runs a menu screen's opening and closing as coroutines timed in physics steps. Start has to come
 * first: it filters the animation lists and then measures them, and the lengths it stores decide
 * how long a transition lasts. OpenSequence shows the root, plays the in animations and gives
 * input back after the wait; CloseSequence plays the out animations, or the in ones backwards, and
 * then hides the root. Both share MenuScreenManager::moveDelay, which each transition overwrites
 * with its own length so that a later one started with delay can wait for it. The longestDuration
 * gathered while measuring is used again to time backwards play.
 */
#include "framework/menu/MenuScreenBase.h"

#include <algorithm>
#include <cctype>

#include "framework/animation/KestrowAnimation.h"
#include "framework/animation/KestrowAnimationActivator.h"
#include "framework/animation/KestrowAnimator.h"
#include "framework/animation/KestrowMultiAnimator.h"
#include "framework/menu/MenuScreenManager.h"
#include "framework/utility/ExtensionMethods.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/time/Waits.h"
#include "platform/engine/ui/CanvasGroup.h"

namespace Kestrow::Framework::Menu {

using Animation::KestrowAnimation;
using Animation::KestrowAnimationActivator;
using Animation::KestrowAnimator;

namespace {

// Seconds. Physics steps are summed in floats; a wait of whole steps must not take one step
// more because the sum fell a rounding error short.
constexpr float kStepSumTolerance = 1.0e-4F;

// Waits `seconds` of scaled time counted in physics steps, as the transitions are timed.
engine::Sequence WaitPhysicsSeconds(float seconds) {
    float waited = 0.0F;
    // Whole steps only, so the wait can run over: with a step of 0.25, asking for 0.6 takes three
    // steps, 0.75. Zero seconds ends at once without waiting for a step.
    while (waited + kStepSumTolerance < seconds) {
        co_await engine::NextFixedStep();
        waited += engine::Time::fixedDeltaTime();
    }
}

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

// The animator an activator's timing comes from: that of its first multi-animator.
KestrowAnimator* FirstAnimatorOf(const KestrowAnimationActivator& activator) {
    // The empty check has to stay first, since front() on an empty vector is undefined. The result
    // can still be null, so callers test it.
    if (activator.multiAnimations.empty() || !activator.multiAnimations.front()) {
        return nullptr;
    }
    return activator.multiAnimations.front()->animator.get();
}

}  // namespace

void MenuScreenBase::Start() {
    // Filtering comes before measuring, so that animations the name filter drops don't lengthen
    // the transition.
    ScanAnimationLists();
    if (auto* group = GetComponent<engine::ui::CanvasGroup>()) {
        canvasGroup = group;
    }
    if (MenuScreenManager::InstanceExists()) {
        MenuScreenManager::Instance().AddMenuScreen(*this);
    }
    screenTransitionInDuration = CalculateLongestDuration(inAnimations, true);
    if (hasDifferentMoveOut || removeDelays) {
        screenTransitionOutDuration = CalculateLongestDuration(outAnimations, hasDifferentMoveOut);
    } else {
        // Backwards play with delays mirrors the in animations within the same span, so closing
        // takes as long as opening.
        screenTransitionOutDuration = screenTransitionInDuration;
    }
}

void MenuScreenBase::DoStart() {
    // The qualified call bypasses virtual dispatch: a subclass's own Start, with its subscriptions
    // and reloads, does not run from here.
    MenuScreenBase::Start();
}

void MenuScreenBase::OpenMenu() {
    openSequence = StartSequence(OpenSequence(false));
}

void MenuScreenBase::OpenMenuWithDelay() {
    openSequence = StartSequence(OpenSequence(true));
}

void MenuScreenBase::CloseMenu() {
    closeSequence = StartSequence(CloseSequence(false));
}

void MenuScreenBase::CloseMenuWithDelay() {
    closeSequence = StartSequence(CloseSequence(true));
}

void MenuScreenBase::DisableInteractibility() {
    if (engine::ui::CanvasGroup* group = canvasGroup.get()) {
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
    }
}

void MenuScreenBase::EnableInteractibility() {
    if (engine::ui::CanvasGroup* group = canvasGroup.get()) {
        group->SetInteractable(true);
        group->SetBlocksRaycasts(true);
    }
}

engine::Sequence MenuScreenBase::OpenSequence(bool withDelay) {
    // Listeners and the manager are told before any delay, so they hear of the opening while the
    // root may still be hidden.
    menuOpened.Invoke();
    MenuScreenManager::Instance().VisitScreen(*this);
    if (withDelay) {
        co_await WaitPhysicsSeconds(MenuScreenManager::moveDelay);
    } else {
        // Set before the animations start, because the wait after them reads this shared value.
        MenuScreenManager::moveDelay = screenTransitionInDuration;
    }
    isAnimating = true;
    if (engine::GameObject* root = menuScreen.get()) {
        root->SetActive(true);
    }
    OnMenuOpen();
    DisableInteractibility();
    DoMoveInAniamtions();
    // With delay this is still the previous transition's length.
    co_await WaitPhysicsSeconds(MenuScreenManager::moveDelay);
    MenuScreenManager::moveDelay = screenTransitionInDuration;
    EnableInteractibility();
    isAnimating = false;
}

engine::Sequence MenuScreenBase::CloseSequence(bool withDelay) {
    menuClosed.Invoke();
    MenuScreenManager::Instance().LeaveScreen(*this);
    // Input goes off before the delay, so a screen that is waiting to leave already ignores
    // clicks.
    DisableInteractibility();
    if (withDelay) {
        co_await WaitPhysicsSeconds(MenuScreenManager::moveDelay);
    } else {
        // If this screen closes in 0.8 seconds and another then opens with delay, that one reads
        // 0.8 here and appears once this one has moved out.
        MenuScreenManager::moveDelay = screenTransitionOutDuration;
    }
    isAnimating = true;
    DoMoveOutAnimations();
    co_await WaitPhysicsSeconds(MenuScreenManager::moveDelay);
    MenuScreenManager::moveDelay = screenTransitionOutDuration;
    EnableInteractibility();
    // Cleared before the root goes: hiding it may stop this very sequence.
    isAnimating = false;
    if (engine::GameObject* root = menuScreen.get()) {
        root->SetActive(false);
    }
}

void MenuScreenBase::ScanAnimationLists() {
    if (!inAnimations.empty() && !inAnimationName.empty()) {
        FilterAnimations(inAnimations, inAnimationName);
    }
    if (hasDifferentMoveOut && !outAnimations.empty() && !outAnimationName.empty()) {
        FilterAnimations(outAnimations, outAnimationName);
    }
}

void MenuScreenBase::FilterAnimations(Animations& animations, const std::string& name) {
    const std::string wanted = Lowered(name);
    Animations kept;
    std::vector<KestrowAnimator*> found;
    for (const engine::Ref<KestrowAnimation>& listed : animations) {
        const KestrowAnimation* animation = listed.get();
        if (animation == nullptr) {
            continue;
        }
        found.clear();
        animation->gameObject().GetComponents(found);
        for (KestrowAnimator* candidate : found) {
            // A substring match: the filter "in" keeps "SlideIn" but also "Spinner". If nothing
            // matches, the list ends up empty and the screen moves without animations.
            if (Lowered(candidate->animationId).find(wanted) != std::string::npos) {
                kept.emplace_back(candidate);
            }
        }
    }
    animations = std::move(kept);
}

float MenuScreenBase::CalculateLongestDuration(const Animations& animations, bool withDelay) {
    currentDuration = 0.0F;
    for (const engine::Ref<KestrowAnimation>& entry : animations) {
        KestrowAnimation* animation = entry.get();
        // A null entry fails both casts and leaves the maximum as it was.
        if (auto* asAnimator = dynamic_cast<KestrowAnimator*>(animation)) {
            animator = asAnimator;
            currentDuration = Utility::ExtensionMethods::TotalDuration(*asAnimator, withDelay);
        } else if (auto* asActivator = dynamic_cast<KestrowAnimationActivator*>(animation)) {
            activator = asActivator;
            if (const KestrowAnimator* first = FirstAnimatorOf(*asActivator)) {
                if (withDelay) {
                    currentDuration += first->animationWrapper.startDelay;
                }
                currentDuration += first->animationWrapper.duration;
            }
        }
        longestDuration = std::max(longestDuration, currentDuration);
    }
    return longestDuration;
}

void MenuScreenBase::DoMoveInAniamtions() {
    for (const engine::Ref<KestrowAnimation>& entry : inAnimations) {
        if (KestrowAnimation* animation = entry.get()) {
            animation->DoAnimate();
        }
    }
}

void MenuScreenBase::DoMoveOutAnimations() {
    // A separate out list takes precedence, so removeDelays has no effect on which animations play
    // here.
    if (hasDifferentMoveOut) {
        for (const engine::Ref<KestrowAnimation>& entry : outAnimations) {
            if (KestrowAnimation* animation = entry.get()) {
                animation->DoAnimate();
            }
        }
        return;
    }
    for (const engine::Ref<KestrowAnimation>& entry : inAnimations) {
        KestrowAnimation* animation = entry.get();
        if (animation == nullptr) {
            continue;
        }
        if (removeDelays) {
            animation->DoAnimateBackwardsWithoutDelay();
        } else {
            animation->DoAnimateBackwardsWithNewDelay(GetBackwardsDelay(entry));
        }
    }
}

float MenuScreenBase::GetBackwardsDelay(const engine::Ref<KestrowAnimation>& animation) {
    KestrowAnimation* target = animation.get();
    if (auto* asAnimator = dynamic_cast<KestrowAnimator*>(target)) {
        oldDuration =
            asAnimator->animationWrapper.startDelay + asAnimator->animationWrapper.duration;
    } else if (auto* asActivator = dynamic_cast<KestrowAnimationActivator*>(target)) {
        if (const KestrowAnimator* first = FirstAnimatorOf(*asActivator)) {
            oldDuration = first->animationWrapper.startDelay + first->animationWrapper.duration;
        }
    }
    // Mirrors the forward timing. With a longest run of 2.0, an animation with start delay 0.5 and
    // duration 1.0 ended 0.5 before the end, so it now waits 0.5. It then finishes at 1.5, leaving
    // its old start delay as the gap at the end.
    return longestDuration - oldDuration;
}

}  // namespace Kestrow::Framework::Menu
