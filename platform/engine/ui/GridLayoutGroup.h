#pragma once

#include <glm/vec2.hpp>

#include "platform/engine/ui/LayoutGroup.h"

namespace engine::ui {

// Children in cells of one size, filled from `startCorner` along `startAxis` and wrapped.
// Without a constraint as many cells fit across as the rectangle's width allows (at least
// one); a fixed column or row count sets it. The block of cells sits in the rectangle by
// childAlignment.
class GridLayoutGroup final : public LayoutGroup {
  public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    glm::vec2 cellSize{100.0f};
    glm::vec2 spacing{0.0f};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    // Columns or rows of a fixed constraint; below 1 counts as 1.
    int constraintCount = 2;

    Totals ComputeTotals(LayoutAxis axis) const override;
    void ApplyLayout() override;

    // Columns and rows for `childCount` cells in the current rectangle.
    glm::ivec2 GridShape(int childCount) const;
};

}  // namespace engine::ui
