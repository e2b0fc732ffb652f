#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ui/LayoutTypes.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/TextAnchor.h"

namespace engine::ui {

// The base of the groups that place their children: every active child with a
// RectTransform that is not an ignored LayoutElement, in child order. A placed child is
// pinned to the group's top left corner (its pivot kept) and moved and sized there; anything
// written to those fields by hand is replaced at the next layout. Layout runs before the
// frame's hit test and draw, parents before children.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
  public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void OnEnable() override;
    void OnDisable() override;

    float LayoutMinSize(LayoutAxis axis) override;
    float LayoutPreferredSize(LayoutAxis axis) override;
    float LayoutFlexibleSize(LayoutAxis axis) override;
    Sizes LayoutSizes(LayoutAxis axis) override;
    int layoutPass() const override { return 1; }

    // The totals of the children along one axis, padding included.
    struct Totals {
        float min = 0.0f;
        float preferred = 0.0f;
        float flexible = 0.0f;
    };
    virtual Totals ComputeTotals(LayoutAxis axis) const = 0;

  protected:
    LayoutGroup() = default;

    // The children that take part, into a buffer reused from call to call.
    const std::vector<RectTransform*>& Children() const;
    // Where the alignment puts a block of `size` within the room `available`: 0, 0.5 or 1.
    float AlignmentOnAxis(LayoutAxis axis) const;
    float StartOffset(LayoutAxis axis, float requiredWithPadding, glm::vec2 ownSize) const;
    // The group's own size (resolving it), and a child's as it stands, read against the
    // group's last resolution (call OwnSize first) without walking up the hierarchy again.
    glm::vec2 OwnSize() const;
    glm::vec2 ChildSize(const RectTransform& child) const;
    // Places a child with its top left corner at `position` from the group's top left
    // (x right, y down), `size` along one axis.
    static void SetChildAlongAxis(RectTransform& child, LayoutAxis axis, float position,
                                  float size);
    void SetChildPositionAlongAxis(RectTransform& child, LayoutAxis axis, float position) const;
    const RectTransform* rectTransform() const;

  private:
    mutable std::vector<RectTransform*> children_;
};

}  // namespace engine::ui
