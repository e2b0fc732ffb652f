/*
 * Folds the groups from the top of the hierarchy down to one object into a single effect. EffectOn
 * recurses to the root and combines on the way back, while a walk already going downwards can
 * carry its own effect and call Combine at each object.
 */
#include "platform/engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/ComponentKinds.h"

namespace engine::ui {

void CanvasGroup::SetAlpha(float alpha) noexcept {
    // Clamping alone would let not-a-number through, since its comparisons all fail.
    alpha_ = std::isnan(alpha) ? 1.0f : std::clamp(alpha, 0.0f, 1.0f);
}

bool CanvasGroup::Combine(const GameObject& object, Effect& inherited) {
    bool found = false;
    for (const std::unique_ptr<Component>& component : object.components()) {
        if (!ComponentKinds::Is(*component, ComponentKinds::kCanvasGroup)) {
            continue;
        }
        const auto& group = static_cast<const CanvasGroup&>(*component);
        if (group.enabled() && !group.destroyRequested()) {
            CombineOne(group, inherited);
            found = true;
        }
    }
    return found;
}

void CanvasGroup::CombineOne(const CanvasGroup& group, Effect& inherited) {
    if (!group.enabled() || group.destroyRequested()) {
        return;
    }
    if (group.ignoreParentGroups) {
        // The reset comes before this group's own values: 0.5 above and 0.8 here gives 0.8, not
        // 0.4.
        inherited = Effect{};
    }
    inherited.alpha *= group.alpha_;
    inherited.interactable = inherited.interactable && group.interactable_;
    inherited.blocksRaycasts = inherited.blocksRaycasts && group.blocksRaycasts_;
}

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject& object) {
    // From the top down, so a group that ignores its parents drops what is above it.
    Effect effect = object.parent() != nullptr ? EffectOn(*object.parent()) : Effect{};
    Combine(object, effect);
    return effect;
}

}  // namespace engine::ui
