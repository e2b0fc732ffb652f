/*
 * Sizes and places children as a grid of equal cells. ComputeTotals reports the room the grid asks
 * for on one axis, and ApplyLayout positions the children; both take the column and row counts
 * from the constraint or, without one, from the current rectangle through GridShape. ApplyLayout
 * works out the block of cells actually used, aligns it with StartOffset, then turns each child's
 * index into a column and row.
 */
#include "platform/engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::ui {

namespace {

// Room within this many reference pixels of a whole cell still holds it.
constexpr float kFitTolerance = 0.001f;

// Rounds up, so a partly filled line counts: 7 children at 3 per line need 3 lines.
int CeilDiv(int count, int per) {
    return per > 0 ? (count + per - 1) / per : count;
}

// How many cells of `cell` with `gap` between them fit in `room` (at least one).
int CellsThatFit(float room, float cell, float gap) {
    const float step = cell + gap;
    if (step <= 0.0f) {
        return std::numeric_limits<int>::max();
    }
    // The last cell has no gap after it, so one gap is added to the room: 320 with cells of 100
    // and gaps of 10 gives 330 / 110, three cells.
    const float fitting = std::floor((room + gap + kFitTolerance) / step);
    // Also catches NaN, which fails the comparison and gives one cell.
    if (!(fitting >= 1.0f)) {
        return 1;
    }
    return fitting >= static_cast<float>(std::numeric_limits<int>::max())
               ? std::numeric_limits<int>::max()
               : static_cast<int>(fitting);
}

// Gaps lie only between cells: 3 cells of 100 with gaps of 10 span 320. Zero cells span 0, not a
// negative gap.
float Span(int cells, float cell, float gap) {
    return cells <= 0 ? 0.0f
                      : static_cast<float>(cells) * cell + static_cast<float>(cells - 1) * gap;
}

}  // namespace

glm::ivec2 GridLayoutGroup::GridShape(int childCount) const {
    const int count = std::max(constraintCount, 1);
    if (constraint == Constraint::FixedColumnCount) {
        return {count, CeilDiv(childCount, count)};
    }
    if (constraint == Constraint::FixedRowCount) {
        return {CeilDiv(childCount, count), count};
    }
    // Both counts come from the rectangle alone here, so columns times rows may differ from
    // childCount.
    const glm::vec2 size = OwnSize();
    return {CellsThatFit(size.x - padding.horizontal(), cellSize.x, spacing.x),
            CellsThatFit(size.y - padding.vertical(), cellSize.y, spacing.y)};
}

LayoutGroup::Totals GridLayoutGroup::ComputeTotals(LayoutAxis axis) const {
    const int children = static_cast<int>(Children().size());
    const int count = std::max(constraintCount, 1);
    Totals totals;
    if (axis == LayoutAxis::Horizontal) {
        int minColumns = 1;
        int preferredColumns = 1;
        if (constraint == Constraint::FixedColumnCount) {
            minColumns = preferredColumns = count;
        } else if (constraint == Constraint::FixedRowCount) {
            minColumns = preferredColumns = CeilDiv(children, count);
        } else {
            // Without a constraint the preferred shape is close to a square, such as 4 columns for
            // 10 children, while the minimum stays at a single column.
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(children))));
        }
        totals.min = padding.horizontal() + Span(minColumns, cellSize.x, spacing.x);
        totals.preferred = padding.horizontal() + Span(preferredColumns, cellSize.x, spacing.x);
        return totals;
    }
    int rows = 0;
    if (constraint == Constraint::FixedColumnCount) {
        rows = CeilDiv(children, count);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
    } else {
        // The row count follows from how many columns fit the current width, so the width has to
        // be settled before the vertical totals are asked for.
        rows = CeilDiv(children, GridShape(children).x);
    }
    totals.min = totals.preferred = padding.vertical() + Span(rows, cellSize.y, spacing.y);
    return totals;
}

void GridLayoutGroup::ApplyLayout() {
    const std::vector<RectTransform*>& children = Children();
    const int n = static_cast<int>(children.size());
    // Besides saving work, this keeps the clamps below valid, as their upper bound n must not fall
    // under 1.
    if (n == 0) {
        return;
    }
    const glm::ivec2 shape = GridShape(n);
    const int cornerIndex = static_cast<int>(startCorner);
    // Relies on the order of Corner: the right-hand corners have odd values, and the lower ones
    // are 2 and 3. Reordering the enum would break both tests.
    const bool fromRight = cornerIndex % 2 == 1;
    const bool fromBottom = cornerIndex / 2 == 1;
    int perLine = 0;
    glm::ivec2 used(0);
    if (startAxis == Axis::Horizontal) {
        // Capped at n so that a line is never wider than the children can fill; otherwise empty
        // cells would count in the block that gets aligned.
        perLine = std::clamp(shape.x, 1, n);
        used.x = perLine;
        used.y = std::clamp(shape.y, 1, CeilDiv(n, perLine));
    } else {
        perLine = std::clamp(shape.y, 1, n);
        used.y = perLine;
        used.x = std::clamp(shape.x, 1, CeilDiv(n, perLine));
    }
    const glm::vec2 required(Span(used.x, cellSize.x, spacing.x),
                             Span(used.y, cellSize.y, spacing.y));
    const glm::vec2 ownSize = OwnSize();
    const float startX =
        StartOffset(LayoutAxis::Horizontal, required.x + padding.horizontal(), ownSize);
    const float startY =
        StartOffset(LayoutAxis::Vertical, required.y + padding.vertical(), ownSize);
    for (int i = 0; i < n; ++i) {
        // With 3 per line, child 5 gets column 2 and row 1 when filling horizontally, or column 1
        // and row 2 when filling vertically.
        int column = startAxis == Axis::Horizontal ? i % perLine : i / perLine;
        int row = startAxis == Axis::Horizontal ? i / perLine : i % perLine;
        if (fromRight) {
            // Mirrored within the used columns, not the whole rectangle: with 3 used, column 2
            // becomes 0.
            column = used.x - 1 - column;
        }
        if (fromBottom) {
            row = used.y - 1 - row;
        }
        RectTransform& child = *children[static_cast<std::size_t>(i)];
        SetChildAlongAxis(child, LayoutAxis::Horizontal,
                          startX + (cellSize.x + spacing.x) * static_cast<float>(column),
                          cellSize.x);
        SetChildAlongAxis(child, LayoutAxis::Vertical,
                          startY + (cellSize.y + spacing.y) * static_cast<float>(row), cellSize.y);
    }
}

}  // namespace engine::ui
