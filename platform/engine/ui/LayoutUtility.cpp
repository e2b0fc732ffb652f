/*
 * Answers what size an object would like along one axis and whether a layout group should place it
 * at all. GetSizes asks each enabled layout part on the object once and feeds its three answers
 * into three separate contests, so min, preferred and flexible may each be won by a different
 * part. The single-value getters run that whole pass and keep one number.
 */
#include "platform/engine/ui/LayoutUtility.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/ComponentKinds.h"
#include "platform/engine/ui/LayoutElement.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiSystem.h"

namespace engine::ui {

namespace {

// One kind of answer: the one of the highest priority that has one (the largest at that
// priority), or -1.
struct Best {
    float value = -1.0f;
    int priority = std::numeric_limits<int>::min();

    void Offer(float candidate, int candidatePriority) {
        // Written as a negated test so that NaN is dropped along with negative answers; zero still
        // counts as an opinion.
        if (!(candidate >= 0.0f)) {
            return;
        }
        // A higher priority wins even with a smaller size: 50 and 80 at priority 0 leave 80, then
        // 30 at priority 1 replaces it.
        if (candidatePriority > priority) {
            priority = candidatePriority;
            value = candidate;
        } else if (candidatePriority == priority) {
            value = std::max(value, candidate);
        }
    }
};

}  // namespace

ILayoutElement::Sizes LayoutUtility::GetSizes(const RectTransform& rect, LayoutAxis axis) {
    Best min;
    Best preferred;
    Best flexible;
    for (const std::unique_ptr<Component>& component : rect.gameObject().components()) {
        ILayoutElement* element = ComponentKinds::AsLayoutElement(*component);
        if (element == nullptr || !component->isActiveAndEnabled()) {
            continue;
        }
        const ILayoutElement::Sizes sizes = element->LayoutSizes(axis);
        const int priority = element->layoutPriority();
        min.Offer(sizes.min, priority);
        preferred.Offer(sizes.preferred, priority);
        flexible.Offer(sizes.flexible, priority);
    }
    ILayoutElement::Sizes result;
    // Min is settled first because it is the floor for preferred: min 120 with preferred 80 gives
    // 120 for both.
    result.min = std::max(min.value, 0.0f);
    result.preferred = std::max(preferred.value, result.min);
    result.flexible = std::max(flexible.value, 0.0f);
    return result;
}

float LayoutUtility::GetMinSize(const RectTransform& rect, LayoutAxis axis) {
    return GetSizes(rect, axis).min;
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, LayoutAxis axis) {
    return GetSizes(rect, axis).preferred;
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, LayoutAxis axis) {
    return GetSizes(rect, axis).flexible;
}

bool LayoutUtility::TakesPartInLayout(const GameObject& child) {
    if (!child.activeInHierarchy() || child.destroyRequested() ||
        ComponentKinds::RectOf(child) == nullptr) {
        return false;
    }
    for (const std::unique_ptr<Component>& component : child.components()) {
        if (ComponentKinds::Is(*component, ComponentKinds::kLayoutElementComponent)) {
            const auto* element = static_cast<const LayoutElement*>(component.get());
            // The first layout element found decides; while it is disabled its ignoreLayout has no
            // effect.
            return !element->enabled() || !element->ignoreLayout;
        }
    }
    return true;
}

void LayoutUtility::ForceRebuildLayoutImmediate() {
    UiSystem::ResolveLayout();
}

}  // namespace engine::ui
