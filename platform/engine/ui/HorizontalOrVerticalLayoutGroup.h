#pragma once

#include "platform/engine/ui/LayoutGroup.h"

namespace engine::ui {

// Children in a row (horizontal) or a column (vertical, top down), `spacing` reference
// pixels apart. Along each axis the group either sets the children's sizes (control) from
// what they prefer, sharing out spare room by their flexible sizes, or leaves their sizes
// alone and only places them; forcing expansion gives every child at least one share of
// the spare room.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0.0f;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    Totals ComputeTotals(LayoutAxis axis) const override;
    void ApplyLayout() override;

  protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) noexcept : vertical_(vertical) {}

  private:
    struct ChildSizes {
        float min = 0.0f;
        float preferred = 0.0f;
        float flexible = 0.0f;
    };
    ChildSizes SizesOf(const RectTransform& child, LayoutAxis axis) const;
    bool Controls(LayoutAxis axis) const;
    bool ForcesExpand(LayoutAxis axis) const;
    void LayOutAlong(LayoutAxis axis);
    void LayOutAcross(LayoutAxis axis);

    bool vertical_;
};

}  // namespace engine::ui
