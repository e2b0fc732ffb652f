/*
 * Checks how row, column and grid groups place and size their children, how a fitter sizes the
 * group itself, and how texts feed their measured width into a layout. Most tests build a group
 * under one canvas, call ForceRebuildLayoutImmediate, and compare each child's corner and size
 * through PlacedOf. The children's wishes come from a LayoutElement, a Text or a nested group.
 * Other tests leave out the explicit rebuild to show that drawing or tapping resolves a pending
 * layout too.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/ui/ContentSizeFitter.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/HorizontalLayoutGroup.h"
#include "platform/engine/ui/LayoutElement.h"
#include "platform/engine/ui/LayoutUtility.h"
#include "platform/engine/ui/VerticalLayoutGroup.h"
#include "tests/platform/engine/ui/PointerFixture.h"

namespace uitest {
namespace {

using engine::ui::HorizontalOrVerticalLayoutGroup;
using engine::ui::LayoutElement;
using engine::ui::RectOffset;
using engine::ui::TextAnchor;

// A placed rectangle in reference pixels: bottom left corner and size.
struct Placed {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
};

Placed PlacedOf(const engine::ui::RectTransform& rect) {
    // Corner 0 is the bottom left and corner 2 the one opposite, so their difference is the size.
    // That holds only while the rectangle is not turned.
    engine::ui::RectTransform::Corners corners;
    rect.GetReferenceCorners(corners);
    return {corners[0], corners[2] - corners[0]};
}

class LayoutGroupTest : public PointerFixture {
  protected:
    LayoutGroupTest() : canvas(MakeCanvas("Canvas")) {}

    // A group rectangle with its bottom left corner at the screen's.
    engine::ui::RectTransform& MakeGroupRect(glm::vec2 size) {
        // With the group's corner on the screen's corner, the positions PlacedOf reports can be
        // read as positions inside the group.
        engine::ui::RectTransform& rect = MakeRect("Group", canvas, glm::vec2(0.0f), {0, 0}, size);
        return rect;
    }

    // A child that would like `preferred` (and at least `min`), with `flexible` shares.
    engine::ui::RectTransform& MakeChild(engine::GameObject& group, glm::vec2 preferred,
                                         glm::vec2 min = glm::vec2(-1.0f),
                                         glm::vec2 flexible = glm::vec2(-1.0f)) {
        // The rectangle's own 80 x 40 differs from the preferred sizes used in the tests, so a
        // result shows whether the group sized the child or only moved it.
        engine::ui::RectTransform& rect =
            MakeRect("Child", group, glm::vec2(0.5f), {0, 0}, {80, 40});
        auto& element = rect.gameObject().AddComponent<LayoutElement>();
        element.preferredWidth = preferred.x;
        element.preferredHeight = preferred.y;
        // The default of -1 asks for nothing: no minimum here, and no flexible share below.
        element.minWidth = min.x;
        element.minHeight = min.y;
        element.flexibleWidth = flexible.x;
        element.flexibleHeight = flexible.y;
        return rect;
    }

    engine::GameObject& canvas;
};

// One row or column to lay out: the group's settings, the number of children and where each should
// end up. One table serves both directions, and `vertical` picks the group type.
struct RowCase {
    std::string name;
    bool vertical;
    // A group smaller than its children's preferred total shrinks them towards their minimum.
    // Three children want 300 and need at least 150, so a width of 225 is halfway and each gets
    // 75.
    glm::vec2 groupSize;
    int children;
    // The order is left, right, top, bottom. {20, 0, 30, 0} puts the first child at x = 20 and, in
    // a group 200 high, at y = 200 - 30 - 50 = 120.
    RectOffset padding;
    // Added between neighbours but not before the first or after the last: with 20 padding and 10
    // spacing, children 100 wide start at 20, 130 and 240.
    float spacing;
    // Places the whole block of children in the room left over. Two of 100 x 50 in the middle of
    // 1000 x 200 leave 800 and 150 free, so the block starts at x = 400 and y = 75.
    TextAnchor alignment;
    // When true the group sets the children's sizes. When false they keep 80 x 40 and are only
    // moved: with spacing 5 they start at 0, 85 and 170.
    bool control;
    // Shares spare room among the children's cells even if none asks for it: 900 for three gives
    // 300 each. Children that are not controlled are aligned within their cells instead. In cells
    // 150 wide, a centred child of 80 starts at 35 and the next at 185.
    bool forceExpand;
    // With one claimant the number of shares makes no difference. In the row, 1000 - 300 leaves
    // 700 and the second child grows to 800. In the column, two shares take the whole 900 left and
    // the child grows to 950. A value of -1 claims nothing.
    float flexibleSecond;  // flexible width (height when vertical) of the second child
    // In child order. Since y counts up from the group's bottom, a child 50 high at the top of a
    // group 200 high has y = 150.
    std::vector<Placed> expected;
};

// Runs the table above through both group types. Sizes and positions are checked together, because
// a wrong share for one child also moves the ones after it.
TEST_F(LayoutGroupTest, RowsAndColumnsPlaceTheirChildren) {
    // Every child prefers 100 x 50 (at least 50 x 25); not controlled, each keeps 80 x 40.
    const RowCase cases[] = {
        {"row at the top left",
         false,
         {1000, 200},
         3,
         {},
         0,
         TextAnchor::UpperLeft,
         true,
         false,
         -1,
         {{{0, 150}, {100, 50}}, {{100, 150}, {100, 50}}, {{200, 150}, {100, 50}}}},
        {"row with padding and spacing",
         false,
         {1000, 200},
         3,
         {20, 0, 30, 0},
         10,
         TextAnchor::UpperLeft,
         true,
         false,
         -1,
         {{{20, 120}, {100, 50}}, {{130, 120}, {100, 50}}, {{240, 120}, {100, 50}}}},
        {"row in the middle",
         false,
         {1000, 200},
         2,
         {},
         0,
         TextAnchor::MiddleCenter,
         true,
         false,
         -1,
         {{{400, 75}, {100, 50}}, {{500, 75}, {100, 50}}}},
        {"row at the bottom right, bottom padding",
         false,
         {1000, 200},
         2,
         {0, 10, 0, 5},
         0,
         TextAnchor::LowerRight,
         true,
         false,
         -1,
         {{{790, 5}, {100, 50}}, {{890, 5}, {100, 50}}}},
        {"row forced to expand",
         false,
         {900, 200},
         3,
         {},
         0,
         TextAnchor::UpperLeft,
         true,
         true,
         -1,
         {{{0, 0}, {300, 200}}, {{300, 0}, {300, 200}}, {{600, 0}, {300, 200}}}},
        {"row with one flexible child",
         false,
         {1000, 200},
         3,
         {},
         0,
         TextAnchor::UpperLeft,
         true,
         false,
         1,
         {{{0, 150}, {100, 50}}, {{100, 150}, {800, 50}}, {{900, 150}, {100, 50}}}},
        {"row short of room shrinks towards the minimum",
         false,
         {225, 200},
         3,
         {},
         0,
         TextAnchor::UpperLeft,
         true,
         false,
         -1,
         {{{0, 150}, {75, 50}}, {{75, 150}, {75, 50}}, {{150, 150}, {75, 50}}}},
        {"row that only places",
         false,
         {1000, 200},
         3,
         {},
         5,
         TextAnchor::UpperLeft,
         false,
         false,
         -1,
         {{{0, 160}, {80, 40}}, {{85, 160}, {80, 40}}, {{170, 160}, {80, 40}}}},
        {"row that places in expanded cells",
         false,
         {300, 100},
         2,
         {},
         0,
         TextAnchor::MiddleCenter,
         false,
         true,
         -1,
         {{{35, 30}, {80, 40}}, {{185, 30}, {80, 40}}}},
        {"column from the top",
         true,
         {200, 1000},
         3,
         {},
         10,
         TextAnchor::UpperLeft,
         true,
         false,
         -1,
         {{{0, 950}, {100, 50}}, {{0, 890}, {100, 50}}, {{0, 830}, {100, 50}}}},
        {"column at the bottom centre",
         true,
         {200, 1000},
         2,
         {0, 0, 0, 20},
         0,
         TextAnchor::LowerCenter,
         true,
         false,
         -1,
         {{{50, 70}, {100, 50}}, {{50, 20}, {100, 50}}}},
        {"column with one flexible child",
         true,
         {200, 1000},
         2,
         {},
         0,
         TextAnchor::UpperLeft,
         true,
         false,
         2,
         {{{0, 950}, {100, 50}}, {{0, 0}, {100, 950}}}},
    };
    for (const RowCase& c : cases) {
        engine::ui::RectTransform& rect = MakeGroupRect(c.groupSize);
        // Both group types derive from this class, so one pointer can set the options they share.
        HorizontalOrVerticalLayoutGroup* group = nullptr;
        if (c.vertical) {
            group = &rect.gameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
        } else {
            group = &rect.gameObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
        }
        group->padding = c.padding;
        group->spacing = c.spacing;
        group->childAlignment = c.alignment;
        // Both axes get the same setting, so a case covers the direction of the row and the one
        // across it together.
        group->childControlWidth = group->childControlHeight = c.control;
        group->childForceExpandWidth = group->childForceExpandHeight = c.forceExpand;
        std::vector<engine::ui::RectTransform*> children;
        for (int i = 0; i < c.children; ++i) {
            glm::vec2 flexible(-1.0f);
            // Only the second child may be flexible, and only along the group's direction. The
            // other axis stays at -1.
            if (i == 1) {
                (c.vertical ? flexible.y : flexible.x) = c.flexibleSecond;
            }
            children.push_back(&MakeChild(rect.gameObject(), {100, 50}, {50, 25}, flexible));
        }
        // Nothing is drawn in this test, so the rebuild has to run here before the corners are
        // read.
        engine::ui::LayoutUtility::ForceRebuildLayoutImmediate();
        // The loop below uses one index for both vectors, so a wrong table entry must stop the
        // test before it reads past the end.
        ASSERT_EQ(children.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < children.size(); ++i) {
            const Placed placed = PlacedOf(*children[i]);
            EXPECT_NEAR(placed.min.x, c.expected[i].min.x, 1e-3f) << c.name << " child " << i;
            EXPECT_NEAR(placed.min.y, c.expected[i].min.y, 1e-3f) << c.name << " child " << i;
            EXPECT_NEAR(placed.size.x, c.expected[i].size.x, 1e-3f) << c.name << " child " << i;
            EXPECT_NEAR(placed.size.y, c.expected[i].size.y, 1e-3f) << c.name << " child " << i;
        }
        // The groups of all cases lie at the same place under one canvas. Switching this one off
        // keeps it out of the later rebuilds.
        rect.gameObject().SetActive(false);
    }
}

TEST_F(LayoutGroupTest, ASteadyLayoutChangesNothing) {
    engine::ui::RectTransform& rect = MakeGroupRect({1000, 200});
    auto& group = rect.gameObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
    // Without this the child would be widened to fill the group, and the change of its preferred
    // width further down would not show.
    group.childForceExpandWidth = false;
    engine::ui::RectTransform& child = MakeChild(rect.gameObject(), {100, 50});
    engine::ui::LayoutUtility::ForceRebuildLayoutImmediate();
    // The first draw resolves the rectangles, so the stamp is taken only after it, when the layout
    // has settled.
    Draw();
    const std::uint64_t stamp = child.resolvedStamp();
    for (int i = 0; i < 3; ++i) {
        engine::ui::LayoutUtility::ForceRebuildLayoutImmediate();
        Draw();
    }
    // Laying out again to the same result leaves the rectangles' caches alone.
    EXPECT_EQ(child.resolvedStamp(), stamp);
    // A plain field is written and no rebuild is called for, so Draw itself must notice the new
    // preferred width and lay out again.
    child.GetComponent<LayoutElement>()->preferredWidth = 120;
    Draw();
    EXPECT_NE(child.resolvedStamp(), stamp);
    EXPECT_FLOAT_EQ(PlacedOf(child).size.x, 120.0f);
}

TEST_F(LayoutGroupTest, IgnoredAndInactiveChildrenTakeNoRoom) {
    engine::ui::RectTransform& rect = MakeGroupRect({1000, 200});
    auto& group = rect.gameObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
    group.childForceExpandWidth = group.childForceExpandHeight = false;
    engine::ui::RectTransform& first = MakeChild(rect.gameObject(), {100, 50});
    engine::ui::RectTransform& ignored = MakeChild(rect.gameObject(), {100, 50});
    ignored.GetComponent<LayoutElement>()->ignoreLayout = true;
    // An ignored child keeps whatever position it was given. The odd values make it clear that the
    // group has not written its own.
    ignored.SetAnchoredPosition({7, 9});
    engine::ui::RectTransform& hidden = MakeChild(rect.gameObject(), {100, 50});
    hidden.gameObject().SetActive(false);
    engine::ui::RectTransform& last = MakeChild(rect.gameObject(), {100, 50});
    engine::ui::LayoutUtility::ForceRebuildLayoutImmediate();
    EXPECT_FLOAT_EQ(PlacedOf(first).min.x, 0.0f);
    // The last child follows the first directly at 100, so neither the ignored nor the hidden one
    // left a gap.
    EXPECT_FLOAT_EQ(PlacedOf(last).min.x, 100.0f);
    EXPECT_EQ(ignored.anchoredPosition(), glm::vec2(7, 9));
    // The group's own wish counts the same children: 2 x 100, with no spacing or padding.
    EXPECT_FLOAT_EQ(engine::ui::LayoutUtility::GetPreferredWidth(rect), 200.0f);
    // Showing the hidden child makes room for it at the next layout.
    hidden.gameObject().SetActive(true);
    engine::ui::LayoutUtility::ForceRebuildLayoutImmediate();
    // The child returns to its place in sibling order, between the first and the last, and is not
    // added at the end.
    EXPECT_FLOAT_EQ(PlacedOf(hidden).min.x, 100.0f);
    EXPECT_FLOAT_EQ(PlacedOf(last).min.x, 200.0f);
}

TEST_F(LayoutGroupTest, GridConstraintsAndCornersPlaceCells) {
    struct Case {
        std::string name;
        engine::ui::GridLayoutGroup::Constraint constraint;
        // Not used by Flexible. For a fixed count, a value below one is treated as one, which
        // gives the last case a single column.
        int count;
        // Decides which cell of the block is filled first, not where the block lies. From the
        // lower right, four children in two columns start at cell (1, 1) and go left, then up,
        // while the block stays at the group's top left.
        engine::ui::GridLayoutGroup::Corner corner;
        // Horizontal fills a row before starting the next, and Vertical fills a column first. Five
        // children in two rows need three columns either way, but the second child lands in cell
        // (1, 0) or (0, 1).
        engine::ui::GridLayoutGroup::Axis axis;
        int children;
        // Column and row (from the top) of each child.
        std::vector<glm::ivec2> cells;
    };
    using Grid = engine::ui::GridLayoutGroup;
    // In the flexible case nine columns take 9 x 100 + 8 x 10 = 980 of the 1000, and a tenth would
    // need 1090. The tenth child therefore opens the second row.
    const Case cases[] = {
        {"flexible: as many as fit across",
         Grid::Constraint::Flexible,
         0,
         Grid::Corner::UpperLeft,
         Grid::Axis::Horizontal,
         10,
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {0, 1}}},
        {"two columns",
         Grid::Constraint::FixedColumnCount,
         2,
         Grid::Corner::UpperLeft,
         Grid::Axis::Horizontal,
         5,
         {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}}},
        {"two rows",
         Grid::Constraint::FixedRowCount,
         2,
         Grid::Corner::UpperLeft,
         Grid::Axis::Horizontal,
         5,
         {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}},
        {"two rows, filled down first",
         Grid::Constraint::FixedRowCount,
         2,
         Grid::Corner::UpperLeft,
         Grid::Axis::Vertical,
         5,
         {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}},
        {"two columns from the lower right",
         Grid::Constraint::FixedColumnCount,
         2,
         Grid::Corner::LowerRight,
         Grid::Axis::Horizontal,
         4,
         {{1, 1}, {0, 1}, {1, 0}, {0, 0}}},
        {"a count below one is one",
         Grid::Constraint::FixedColumnCount,
         0,
         Grid::Corner::UpperLeft,
         Grid::Axis::Horizontal,
         2,
         {{0, 0}, {0, 1}}},
    };
    // Cells 100 x 100, 10 apart, in a 1000 x 1000 group: cell (c, r) has its bottom left at
    // (110 c, 1000 - 100 - 110 r).
    for (const Case& c : cases) {
        engine::ui::RectTransform& rect = MakeGroupRect({1000, 1000});
        auto& grid = rect.gameObject().AddComponent<Grid>();
        grid.cellSize = {100, 100};
        grid.spacing = {10, 10};
        grid.constraint = c.constraint;
        grid.constraintCount = c.count;
        grid.startCorner = c.corner;
        grid.startAxis = c.axis;
        std::vector<engine::ui::RectTransform*> children;
        for (int i = 0; i < c.children; ++i) {
            // Cells start at 1 x 1, so the 100 x 100 checked below can only come from the grid's
            // cell size.
            children.push_back(&MakeRect("Cell", rect.gameObject(), glm::vec2(0.5f), {}, {1, 1}));
        }
        engine::ui::LayoutUtility::ForceRebuildLayoutImmediate();
        for (std::size_t i = 0; i < children.size(); ++i) {
            const Placed placed = PlacedOf(*children[i]);
            // For cell (1, 1) this gives x = 110 and y = 900 - 110 = 790.
            const glm::vec2 expected(110.0f * static_cast<float>(c.cells[i].x),
                                     900.0f - 110.0f * static_cast<float>(c.cells[i].y));
            EXPECT_NEAR(placed.min.x, expected.x, 1e-3f) << c.name << " cell " << i;
            EXPECT_NEAR(placed.min.y, expected.y, 1e-3f) << c.name << " cell " << i;
            EXPECT_EQ(placed.size, glm::vec2(100, 100)) << c.name << " cell " << i;
        }
        rect.gameObject().SetActive(false);
    }
}

TEST_F(LayoutGroupTest, AFitterGrowsContentWithWhatItHolds) {
    engine::ui::RectTransform& rect = MakeRect("Content", canvas, {0.5f, 1.0f}, {0, 0}, {600, 0});
    // With pivot and anchor both at the top, the content keeps its upper edge and grows downwards.
    rect.SetPivot({0.5f, 1.0f});
    auto& grid = rect.gameObject().AddComponent<engine::ui::GridLayoutGroup>();
    grid.cellSize = {100, 100};
    grid.spacing = {10, 20};
    // Top 30 and bottom 40 make up the 70 that remains when there are no children.
    grid.padding = {0, 0, 30, 40};
    grid.constraint = engine::ui::GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 2;
    auto& fitter = rect.gameObject().AddComponent<engine::ui::ContentSizeFitter>();
    fitter.verticalFit = engine::ui::ContentSizeFitter::FitMode::PreferredSize;
    struct Case {
        int children;
        float height;
    };
    // With two columns the height is 70 + 100 per row + 20 between rows. One or two children make
    // one row and 170, three make two rows and 290, and five make three rows and 410.
    const Case cases[] = {{0, 70}, {1, 170}, {2, 170}, {3, 290}, {5, 410}};
    // Children are kept from case to case and only the missing ones are added, so the counts in
    // the table must not go down.
    int made = 0;
    for (const Case& c : cases) {
        for (; made < c.children; ++made) {
            MakeRect("Cell", rect.gameObject(), glm::vec2(0.5f), {}, {1, 1});
        }
        engine::ui::LayoutUtility::ForceRebuildLayoutImmediate();
        EXPECT_FLOAT_EQ(rect.rect().size.y, c.height) << c.children;
        // Only the vertical fit is set, so the width must stay as it was given.
        EXPECT_FLOAT_EQ(rect.rect().size.x, 600.0f) << c.children;
    }
}

TEST_F(LayoutGroupTest, NestedGroupsReportTheirChildrensSizes) {
    engine::ui::RectTransform& column = MakeGroupRect({1000, 1000});
    auto& outer = column.gameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
    outer.childForceExpandWidth = outer.childForceExpandHeight = false;
    outer.spacing = 24;
    engine::ui::RectTransform& row =
        MakeRect("Row", column.gameObject(), glm::vec2(0.5f), {}, {1, 1});
    // The row is both a group and a child of the column. It has no LayoutElement, so the size the
    // column gives it has to come from its own children.
    auto& inner = row.gameObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
    inner.childForceExpandWidth = inner.childForceExpandHeight = false;
    inner.padding = {10, 10, 10, 10};
    inner.spacing = 5;
    MakeChild(row.gameObject(), {100, 50});
    // The tallest child sets the row's height: 120 plus 10 of padding above and below makes 140.
    engine::ui::RectTransform& tall = MakeChild(row.gameObject(), {200, 120});
    engine::ui::RectTransform& below = MakeChild(column.gameObject(), {300, 60});
    // One rebuild must settle both levels. The inner sizes have to be known before the column can
    // place the row and what follows it.
    engine::ui::LayoutUtility::ForceRebuildLayoutImmediate();
    EXPECT_EQ(PlacedOf(row).size, glm::vec2(10 + 100 + 5 + 200 + 10, 10 + 120 + 10));
    EXPECT_EQ(PlacedOf(row).min, glm::vec2(0, 1000 - 140));
    // The row touches the top of the screen area at 1000, so the child's top is at 990 and its
    // bottom at 870.
    EXPECT_EQ(PlacedOf(tall).min, glm::vec2(10 + 100 + 5, 1000 - 10 - 120));
    // Below the row's 140 come the spacing of 24 and the child's own 60, which puts its bottom at
    // 776.
    EXPECT_EQ(PlacedOf(below).min, glm::vec2(0, 1000 - 140 - 24 - 60));
}

TEST_F(LayoutGroupTest, TextsAreLaidOutAtTheirPreferredWidth) {
    engine::ui::RectTransform& rect = MakeGroupRect({1000, 200});
    auto& group = rect.gameObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
    group.childForceExpandWidth = group.childForceExpandHeight = false;
    group.spacing = 10;
    struct Case {
        std::string text;
    };
    const Case cases[] = {{"Play"}, {"Settings"}, {""}};
    std::vector<engine::ui::Text*> texts;
    for (const Case& c : cases) {
        // The labels start 1 x 1 and carry no LayoutElement, so the width they end up with must
        // come from the text's own measurement.
        engine::ui::RectTransform& child =
            MakeRect("Label", rect.gameObject(), glm::vec2(0.5f), {}, {1, 1});
        auto& text = child.gameObject().AddComponent<engine::ui::Text>();
        text.SetFontSize(48);
        text.SetText(c.text);
        texts.push_back(&text);
    }
    // The exact width depends on the font, so the tests compare it with the font size and with
    // other texts instead of fixed numbers.
    EXPECT_GT(texts[0]->preferredWidth(), 48.0f);
    EXPECT_GT(texts[1]->preferredWidth(), texts[0]->preferredWidth());
    EXPECT_EQ(texts[2]->preferredWidth(), 0.0f);
    engine::ui::LayoutUtility::ForceRebuildLayoutImmediate();
    const auto& first = *texts[0]->GetComponent<engine::ui::RectTransform>();
    const auto& second = *texts[1]->GetComponent<engine::ui::RectTransform>();
    EXPECT_NEAR(PlacedOf(first).size.x, texts[0]->preferredWidth(), 1e-3f);
    // The second label starts where the first ends plus the spacing, so a wrong width for the
    // first would show here too.
    EXPECT_NEAR(PlacedOf(second).min.x, texts[0]->preferredWidth() + 10.0f, 1e-3f);
    // Laid out at its preferred width, the text fits on one line.
    Draw();
    // The line count is read after Draw, when the text has been laid out in its final rectangle.
    EXPECT_EQ(texts[1]->layout().lineCount(), 1u);
}

TEST_F(LayoutGroupTest, PreferredWidthFollowsTheStringAndItsSize) {
    engine::ui::RectTransform& rect = MakeGroupRect({1000, 200});
    auto& text = rect.gameObject().AddComponent<engine::ui::Text>();
    text.SetFontSize(40);
    text.SetText("Best");
    const float best40 = text.preferredWidth();
    const float line40 = text.preferredHeight();
    text.SetText("Best\nBest");
    EXPECT_NEAR(text.preferredWidth(), best40, 1e-3f) << "the widest line counts";
    // Two lines should be about twice as high as one. Asking for more than 1.5 times leaves room
    // for line gaps that do not double exactly.
    EXPECT_GT(text.preferredHeight(), 1.5f * line40);
    text.SetText("Best");
    text.SetFontSize(80);
    // Doubling the font size about doubles the width. The margin of a tenth allows for glyph
    // advances that do not scale exactly.
    EXPECT_NEAR(text.preferredWidth(), 2.0f * best40, 0.1f * best40);
    // A font that cannot be loaded must give a width of 0 and not leave the one measured with the
    // previous font.
    text.SetFontFile("/nonexistent/font.ttf");
    EXPECT_EQ(text.preferredWidth(), 0.0f);
}

TEST_F(LayoutGroupTest, LayoutIsResolvedBeforeTheHitTest) {
    engine::ui::RectTransform& rect = MakeGroupRect({1080, 200});
    auto& group = rect.gameObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
    group.childForceExpandWidth = group.childForceExpandHeight = false;
    int firstClicks = 0;
    int secondClicks = 0;
    // Both buttons are created at the same spot and 200 wide, so neither reaches x = 300 until the
    // group has moved one of them there.
    engine::ui::Button& first =
        MakeButton("First", rect.gameObject(), {0, 0}, {200, 200}, firstClicks);
    auto& firstElement = first.gameObject().AddComponent<LayoutElement>();
    // The wish equals the size the button already has, so the group changes positions only: the
    // first child covers 0 to 200 and the second 200 to 400.
    firstElement.preferredWidth = firstElement.preferredHeight = 200;
    engine::ui::Button& second =
        MakeButton("Second", rect.gameObject(), {0, 0}, {200, 200}, secondClicks);
    auto& secondElement = second.gameObject().AddComponent<LayoutElement>();
    secondElement.preferredWidth = secondElement.preferredHeight = 200;
    // No draw has run: the tap alone must find the second button where the group put it.
    Tap({300, 100});
    EXPECT_EQ(secondClicks, 1);
    EXPECT_EQ(firstClicks, 0);
    // Swapping them swaps what is hit.
    second.transform().SetAsFirstSibling();
    // The same point now belongs to the first button, which moved to 200 to 400. The new sibling
    // order must take effect without a draw or an explicit rebuild.
    Tap({300, 100});
    EXPECT_EQ(firstClicks, 1);
}

}  // namespace
}  // namespace uitest
