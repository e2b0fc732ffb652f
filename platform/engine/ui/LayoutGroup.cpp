/*
 * Provides what placing groups share: answering size queries from the derived class's totals,
 * gathering the children that take part, and pinning a child at a position. The group is
 * registered for layout only between enabling and disabling. Child sizes are read against the
 * group's last resolved rectangle, so OwnSize has to run before ChildSize or anything built on it.
 */
#include "platform/engine/ui/LayoutGroup.h"

#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/ComponentKinds.h"
#include "platform/engine/ui/LayoutUtility.h"
#include "platform/engine/ui/UiSystem.h"

namespace engine::ui {

void LayoutGroup::OnEnable() {
    UiSystem::RegisterLayout(*this, *this);
}

void LayoutGroup::OnDisable() {
    UiSystem::UnregisterLayout(*this);
}

float LayoutGroup::LayoutMinSize(LayoutAxis axis) {
    return ComputeTotals(axis).min;
}

float LayoutGroup::LayoutPreferredSize(LayoutAxis axis) {
    return ComputeTotals(axis).preferred;
}

float LayoutGroup::LayoutFlexibleSize(LayoutAxis axis) {
    return ComputeTotals(axis).flexible;
}

// One pass over the children serves all three values, where the separate getters would each
// compute the totals again.
ILayoutElement::Sizes LayoutGroup::LayoutSizes(LayoutAxis axis) {
    const Totals totals = ComputeTotals(axis);
    return {totals.min, totals.preferred, totals.flexible};
}

const std::vector<RectTransform*>& LayoutGroup::Children() const {
    // The result is a view of this group's single buffer. Another call refills it, so Children
    // must not be called again while a caller is still looping over it.
    children_.clear();
    for (const std::unique_ptr<GameObject>& child : gameObject().children()) {
        if (LayoutUtility::TakesPartInLayout(*child)) {
            children_.push_back(ComponentKinds::RectOf(*child));
        }
    }
    return children_;
}

const RectTransform* LayoutGroup::rectTransform() const {
    return ComponentKinds::RectOf(gameObject());
}

float LayoutGroup::AlignmentOnAxis(LayoutAxis axis) const {
    // Relies on the anchors being numbered row by row, three to a row: index 5 gives 5 % 3 = 2, so
    // 1.0 across, and 5 / 3 = 1, so 0.5 down.
    const int index = static_cast<int>(childAlignment);
    if (axis == LayoutAxis::Horizontal) {
        return static_cast<float>(index % 3) * 0.5f;
    }
    // Measured from the top: upper 0, middle 0.5, lower 1.
    return static_cast<float>(index / 3) * 0.5f;
}

glm::vec2 LayoutGroup::OwnSize() const {
    const RectTransform* own = rectTransform();
    return own != nullptr ? own->rect().size : glm::vec2(0.0f);
}

glm::vec2 LayoutGroup::ChildSize(const RectTransform& child) const {
    child.Refresh(rectTransform(), false);
    return child.cachedRect().size;
}

float LayoutGroup::StartOffset(LayoutAxis axis, float requiredWithPadding,
                               glm::vec2 ownSize) const {
    // Turns negative when the content is too big, and the overflow is then spread by the
    // alignment: size 100, required 140, lead 10 and centred gives 10 - 20 = -10.
    const float surplus = ownSize[static_cast<int>(axis)] - requiredWithPadding;
    const float lead = axis == LayoutAxis::Horizontal ? padding.left : padding.top;
    return lead + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildPositionAlongAxis(RectTransform& child, LayoutAxis axis,
                                            float position) const {
    // Its size as it stands, stretched or not: once pinned, that is its sizeDelta.
    const float size = ChildSize(child)[static_cast<int>(axis)];
    SetChildAlongAxis(child, axis, position, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, LayoutAxis axis, float position,
                                    float size) {
    const int a = static_cast<int>(axis);
    // The setters take both axes at once, so the current values are copied and only this axis is
    // changed.
    glm::vec2 anchorMin = child.anchorMin();
    glm::vec2 anchorMax = child.anchorMax();
    glm::vec2 sizeDelta = child.sizeDelta();
    glm::vec2 anchored = child.anchoredPosition();
    // Pinned to the group's left edge (x) or top edge (y); y runs down from the top here and
    // up in the rectangle's own terms.
    const float anchor = axis == LayoutAxis::Horizontal ? 0.0f : 1.0f;
    anchorMin[a] = anchor;
    anchorMax[a] = anchor;
    sizeDelta[a] = size;
    const float pivot = child.pivot()[a];
    // The anchored position refers to the pivot, not the corner. At position 10 with size 40 and
    // pivot 0.5, x becomes 30 and y becomes -30.
    anchored[a] = axis == LayoutAxis::Horizontal ? position + size * pivot
                                                 : -position - size * (1.0f - pivot);
    // Each setter runs only if its value differs, so repeating a layout with the same result
    // writes nothing to the child.
    if (anchorMin != child.anchorMin() || anchorMax != child.anchorMax()) {
        child.SetAnchors(anchorMin, anchorMax);
    }
    if (sizeDelta != child.sizeDelta()) {
        child.SetSizeDelta(sizeDelta);
    }
    if (anchored != child.anchoredPosition()) {
        child.SetAnchoredPosition(anchored);
    }
}

}  // namespace engine::ui
