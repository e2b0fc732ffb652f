/*
 * Registers for layout while enabled; ApplyLayout then replaces sizeDelta on each constrained axis
 * with the minimum or preferred size LayoutUtility reports.
 */
#include "platform/engine/ui/ContentSizeFitter.h"

#include "platform/engine/ui/LayoutUtility.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiSystem.h"

namespace engine::ui {

void ContentSizeFitter::OnEnable() {
    UiSystem::RegisterLayout(*this, *this);
}

void ContentSizeFitter::OnDisable() {
    UiSystem::UnregisterLayout(*this);
}

void ContentSizeFitter::ApplyLayout() {
    RectTransform* rect = GetComponent<RectTransform>();
    if (rect == nullptr) {
        return;
    }
    // Starting from the present size leaves an Unconstrained axis as it was.
    glm::vec2 size = rect->sizeDelta();
    const FitMode modes[] = {horizontalFit, verticalFit};
    for (int axis = 0; axis < 2; ++axis) {
        const auto layoutAxis = static_cast<LayoutAxis>(axis);
        if (modes[axis] == FitMode::MinSize) {
            size[axis] = LayoutUtility::GetMinSize(*rect, layoutAxis);
        } else if (modes[axis] == FitMode::PreferredSize) {
            size[axis] = LayoutUtility::GetPreferredSize(*rect, layoutAxis);
        }
    }
    // Once the size has settled, SetSizeDelta is no longer called, so an unchanged rectangle is
    // not written every pass.
    if (size != rect->sizeDelta()) {
        rect->SetSizeDelta(size);
    }
}

}  // namespace engine::ui
