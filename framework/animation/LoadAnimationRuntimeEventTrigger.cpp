/*
 * Connects pointer events to multi-animators that are found by name only when the event arrives.
 * Awake adds a listener for each pair of kind and name, and a listener starts a StartAnimation
 * sequence on this component. Those sequences share `animationStarted`, which makes them take
 * turns.
 */
#include "framework/animation/LoadAnimationRuntimeEventTrigger.h"

#include <utility>

#include "framework/animation/KestrowMultiAnimator.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/engine/time/Waits.h"

namespace Kestrow::Framework::Animation {

void LoadAnimationRuntimeEventTrigger::Awake() {
    engine::ui::EventTrigger* trigger = eventTrigger.get();
    if (trigger == nullptr) {
        trigger = GetComponent<engine::ui::EventTrigger>();
        eventTrigger = trigger;
    }
    if (trigger == nullptr) {
        engine::Log::Warning("LoadAnimationRuntimeEventTrigger '{}' has no event trigger",
                             gameObject().name());
        return;
    }
    if (types.size() != animationStrings.size()) {
        engine::Log::Warning(
            "LoadAnimationRuntimeEventTrigger '{}': {} event kinds for {} object names; the "
            "extra ones are left out",
            gameObject().name(), types.size(), animationStrings.size());
    }
    // With 3 kinds and 2 names the count is 2, so the third kind gets no listener.
    const std::size_t count = std::min(types.size(), animationStrings.size());
    // The listeners stay with the trigger, so they reach this component through a Ref and do
    // nothing once it reads null.
    const engine::Ref<LoadAnimationRuntimeEventTrigger> self(this);
    for (std::size_t i = 0; i < count; ++i) {
        trigger->AddListener(
            types[i], [self, name = animationStrings[i]](engine::ui::PointerEventData& /*data*/) {
                if (LoadAnimationRuntimeEventTrigger* owner = self.get()) {
                    owner->StartSequence(owner->StartAnimation(name));
                }
            });
    }
}

// The name is taken by value because the sequence still needs it after the first wait.
engine::Sequence LoadAnimationRuntimeEventTrigger::StartAnimation(std::string objectName) {
    co_await engine::WaitWhile([this] { return animationStarted; });
    animationStarted = true;
    engine::GameObject* object = engine::Find(objectName);
    KestrowMultiAnimator* multi =
        object != nullptr ? object->GetComponent<KestrowMultiAnimator>() : nullptr;
    if (multi != nullptr) {
        multi->Animate(gameObject());
    } else {
        engine::Log::Warning("LoadAnimationRuntimeEventTrigger '{}': no multi-animator on '{}'",
                             gameObject().name(), objectName);
    }
    // The hold also follows a failed lookup: an event 0.04 s after this start waits about 0.06 s
    // more.
    co_await engine::WaitForSeconds(kStartHoldSeconds);
    animationStarted = false;
}

}  // namespace Kestrow::Framework::Animation
