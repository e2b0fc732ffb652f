/*
 * Turns scene object names into live references once, on waking, and stops playback through those
 * references later. Awake empties the activator's list and refills it; OnDisable walks that list,
 * not the names, so it reaches whatever the list holds by then. Without an activator neither
 * changes anything.
 */
#include "framework/animation/LoadAnimationRuntime.h"

#include "framework/animation/KestrowAnimationActivator.h"
#include "framework/animation/KestrowMultiAnimator.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace Kestrow::Framework::Animation {

void LoadAnimationRuntime::Awake() {
    KestrowAnimationActivator* target = activator.get();
    if (target == nullptr) {
        engine::Log::Warning("LoadAnimationRuntime '{}' has no activator to fill",
                             gameObject().name());
        return;
    }
    target->multiAnimations.clear();
    for (const std::string& name : objectNames) {
        engine::GameObject* object = engine::Find(name);
        KestrowMultiAnimator* multi =
            object != nullptr ? object->GetComponent<KestrowMultiAnimator>() : nullptr;
        if (multi == nullptr) {
            engine::Log::Warning("LoadAnimationRuntime '{}': no multi-animator on '{}'",
                                 gameObject().name(), name);
            continue;
        }
        // Skipped names leave no gap: with A, B and C listed and B not found, C lands at index 1.
        // A name listed twice is added twice.
        target->multiAnimations.emplace_back(multi);
    }
}

void LoadAnimationRuntime::OnDisable() {
    const KestrowAnimationActivator* target = activator.get();
    if (target == nullptr) {
        return;
    }
    for (const engine::Ref<KestrowMultiAnimator>& entry : target->multiAnimations) {
        if (KestrowMultiAnimator* multi = entry.get()) {
            multi->StopAnimating(gameObject());
        }
    }
}

}  // namespace Kestrow::Framework::Animation
