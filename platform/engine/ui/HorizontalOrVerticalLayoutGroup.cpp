/*
 * Measures and places children one after another on the group's main axis and lines them up
 * individually on the other. Measuring and placing both read a child through the same size triple,
 * so the totals that decide how room is shared agree with the cells handed out. A layout run
 * finishes the horizontal axis before starting the vertical one. On each axis the group's own size
 * is resolved before any child's current size is read, because child sizes are taken against that
 * resolution.
 */
#include "platform/engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "platform/engine/ui/LayoutUtility.h"

namespace engine::ui {

namespace {

float PaddingAlong(const RectOffset& padding, LayoutAxis axis) {
    return axis == LayoutAxis::Horizontal ? padding.horizontal() : padding.vertical();
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

bool HorizontalOrVerticalLayoutGroup::Controls(LayoutAxis axis) const {
    return axis == LayoutAxis::Horizontal ? childControlWidth : childControlHeight;
}

bool HorizontalOrVerticalLayoutGroup::ForcesExpand(LayoutAxis axis) const {
    return axis == LayoutAxis::Horizontal ? childForceExpandWidth : childForceExpandHeight;
}

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::SizesOf(
    const RectTransform& child, LayoutAxis axis) const {
    ChildSizes sizes;
    // An uncontrolled child reports its current size as both minimum and preferred, so its cell
    // cannot shrink when room is short.
    if (Controls(axis)) {
        const ILayoutElement::Sizes asked = LayoutUtility::GetSizes(child, axis);
        sizes.min = asked.min;
        sizes.preferred = asked.preferred;
        sizes.flexible = asked.flexible;
    } else {
        sizes.min = sizes.preferred = ChildSize(child)[static_cast<int>(axis)];
    }
    // Raises the share to at least one without lowering a larger request: 0 becomes 1, 3 stays 3.
    // For an uncontrolled child this widens the cell only, not the child.
    if (ForcesExpand(axis)) {
        sizes.flexible = std::max(sizes.flexible, 1.0f);
    }
    return sizes;
}

LayoutGroup::Totals HorizontalOrVerticalLayoutGroup::ComputeTotals(LayoutAxis axis) const {
    // True on the axis the children are stacked along, where sizes add up; on the other axis the
    // largest child decides.
    const bool along = (axis == LayoutAxis::Vertical) == vertical_;
    Totals totals;
    if (!Controls(axis)) {
        // Children's own sizes count: read them against this group as it is now.
        OwnSize();
    }
    const std::vector<RectTransform*>& children = Children();
    for (const RectTransform* child : children) {
        const ChildSizes sizes = SizesOf(*child, axis);
        if (along) {
            totals.min += sizes.min;
            totals.preferred += sizes.preferred;
            totals.flexible += sizes.flexible;
        } else {
            totals.min = std::max(totals.min, sizes.min);
            totals.preferred = std::max(totals.preferred, sizes.preferred);
            totals.flexible = std::max(totals.flexible, sizes.flexible);
        }
    }
    // Three children have two gaps. The empty check also keeps the unsigned size() - 1 from
    // wrapping round to a huge number.
    if (along && !children.empty()) {
        const float gaps = spacing * static_cast<float>(children.size() - 1);
        totals.min += gaps;
        totals.preferred += gaps;
    }
    const float pad = PaddingAlong(padding, axis);
    totals.min += pad;
    // Preferred is never left below the minimum: a minimum of 60 with a preferred of 40 gives 60
    // for both. LayOutAlong relies on this order.
    totals.preferred = std::max(totals.min, totals.preferred + pad);
    return totals;
}

void HorizontalOrVerticalLayoutGroup::ApplyLayout() {
    // Widths first: a wrapped text's height follows its width.
    for (const LayoutAxis axis : {LayoutAxis::Horizontal, LayoutAxis::Vertical}) {
        if ((axis == LayoutAxis::Vertical) == vertical_) {
            LayOutAlong(axis);
        } else {
            LayOutAcross(axis);
        }
    }
}

void HorizontalOrVerticalLayoutGroup::LayOutAlong(LayoutAxis axis) {
    const RectTransform* own = rectTransform();
    if (own == nullptr) {
        return;
    }
    const int a = static_cast<int>(axis);
    const glm::vec2 ownSize = OwnSize();
    const float size = ownSize[a];
    const Totals totals = ComputeTotals(axis);
    float position = axis == LayoutAxis::Horizontal ? padding.left : padding.top;
    float perFlexible = 0.0f;
    const float surplus = size - totals.preferred;
    if (surplus > 0.0f) {
        // Nobody wants the spare room, so the whole block is shifted by the alignment. Otherwise
        // it is split by shares: 300 available, 200 preferred and 2 shares give 50 per share.
        if (totals.flexible <= 0.0f) {
            position = StartOffset(axis, totals.preferred, ownSize);
        } else {
            perFlexible = surplus / totals.flexible;
        }
    }
    // Short of room, every child shrinks from its preferred towards its minimum alike.
    float towardsPreferred = 1.0f;
    // With a minimum of 100, a preferred of 200 and a size of 150, each child lands halfway
    // between its own two sizes. Equal totals skip the division by zero. Below the minimum the
    // factor stays at 0 and the children overflow.
    if (totals.preferred > totals.min) {
        towardsPreferred =
            std::clamp((size - totals.min) / (totals.preferred - totals.min), 0.0f, 1.0f);
    }
    const float alignment = AlignmentOnAxis(axis);
    for (RectTransform* child : Children()) {
        const ChildSizes sizes = SizesOf(*child, axis);
        const float cell =
            Lerp(sizes.min, sizes.preferred, towardsPreferred) + sizes.flexible * perFlexible;
        if (Controls(axis)) {
            SetChildAlongAxis(*child, axis, position, cell);
        } else {
            // The child keeps its size and is aligned inside its cell: a child of 40 in a cell of
            // 100, centred, moves in by 30.
            const float inCell = (cell - ChildSize(*child)[a]) * alignment;
            SetChildPositionAlongAxis(*child, axis, position + inCell);
        }
        position += cell + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::LayOutAcross(LayoutAxis axis) {
    const RectTransform* own = rectTransform();
    if (own == nullptr) {
        return;
    }
    const int a = static_cast<int>(axis);
    const glm::vec2 ownSize = OwnSize();
    const float size = ownSize[a];
    const float pad = PaddingAlong(padding, axis);
    const float inner = size - pad;
    const float alignment = AlignmentOnAxis(axis);
    for (RectTransform* child : Children()) {
        const ChildSizes sizes = SizesOf(*child, axis);
        // A flexible child may fill the inner room, others stop at their preferred size, and the
        // minimum wins over both even if it overflows.
        const float most = sizes.flexible > 0.0f ? size : sizes.preferred;
        const float required = std::max(sizes.min, std::min(inner, most));
        // StartOffset expects padding to be included. In a size of 100 with 10 of padding on each
        // side, a centred child of 40 starts at 10 + (100 - 60) * 0.5 = 30.
        const float start = StartOffset(axis, required + pad, ownSize);
        if (Controls(axis)) {
            SetChildAlongAxis(*child, axis, start, required);
        } else {
            const float inCell = (required - ChildSize(*child)[a]) * alignment;
            SetChildPositionAlongAxis(*child, axis, start + inCell);
        }
    }
}

}  // namespace engine::ui
