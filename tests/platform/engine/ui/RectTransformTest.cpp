/*
 * Checks how a RectTransform turns anchors, pivot, position and size into corners, first in
 * reference pixels and then in window pixels. Expected corners are worked out by hand for the 1080
 * x 1920 reference screen, for rectangles placed on the canvas or inside another one. Further
 * tests cover scale and rotation, the stamp that shows when a cached result was resolved again,
 * and the mapping through a letterboxed viewport.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/Transform.h"
#include "tests/platform/engine/ui/UiFixture.h"

namespace uitest {
namespace {

using engine::ui::RectTransform;

// In pixels: wide enough for float rounding in the anchor and rotation arithmetic, far below a
// visible shift.
constexpr float kTolerance = 1e-3f;

struct Placement {
    glm::vec2 anchorMin;
    glm::vec2 anchorMax;
    glm::vec2 pivot;
    glm::vec2 position;
    glm::vec2 size;
};

// Sets all five values, so nothing of the placeholder placement given to MakeRect remains.
void Apply(RectTransform& rect, const Placement& p) {
    rect.SetAnchors(p.anchorMin, p.anchorMax);
    rect.SetPivot(p.pivot);
    rect.SetAnchoredPosition(p.position);
    rect.SetSizeDelta(p.size);
}

void ExpectCorners(const RectTransform& rect, glm::vec2 min, glm::vec2 max,
                   const std::string& label) {
    RectTransform::Corners corners{};
    rect.GetReferenceCorners(corners);
    // The corners run clockwise from the bottom left with y up: bottom left, top left, top right,
    // bottom right. Index 0 and index 2 are thus opposite, which the tests below rely on.
    const glm::vec2 expected[] = {min, {min.x, max.y}, max, {max.x, min.y}};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        EXPECT_NEAR(corners[i].x, expected[i].x, kTolerance) << label << " corner " << i;
        EXPECT_NEAR(corners[i].y, expected[i].y, kTolerance) << label << " corner " << i;
    }
}

class RectTransformTest : public UiFixture {};

TEST_F(RectTransformTest, AnchorsAndPivotsPlaceTheRectangle) {
    const glm::vec2 half(0.5f);
    struct Case {
        std::string name;
        Placement outer;
        bool nested;
        Placement inner;
        glm::vec2 min;
        glm::vec2 max;
    };
    const Placement centrePanel{half, half, half, {0, 0}, {600, 400}};  // (240,760)-(840,1160)
    // The size is added to the span between the anchors: a full stretch with -48 gives 1080 - 48 =
    // 1032 wide, centred from 24 to 1056. With equal anchors it is the size itself. In "corner of
    // a panel" the anchor is the panel's bottom right, (840, 760); moved by (-12, 12) the pivot
    // sits at (828, 772), and 50 x 60 extends left and up from there to (778, 832).
    const Case cases[] = {
        {"stretch to the screen",
         {{0, 0}, {1, 1}, half, {0, 0}, {0, 0}},
         false,
         {},
         {0, 0},
         {1080, 1920}},
        {"stretch with a margin",
         {{0, 0}, {1, 1}, half, {0, 0}, {-48, -48}},
         false,
         {},
         {24, 24},
         {1056, 1896}},
        {"bottom left corner",
         {{0, 0}, {0, 0}, {0, 0}, {24, 24}, {200, 100}},
         false,
         {},
         {24, 24},
         {224, 124}},
        {"top right corner",
         {{1, 1}, {1, 1}, {1, 1}, {-24, -24}, {200, 100}},
         false,
         {},
         {856, 1796},
         {1056, 1896}},
        {"centre", {half, half, half, {0, 0}, {300, 120}}, false, {}, {390, 900}, {690, 1020}},
        {"centre, pivot top left",
         {half, half, {0, 1}, {10, -10}, {100, 50}},
         false,
         {},
         {550, 900},
         {650, 950}},
        {"bar along the top",
         {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}},
         false,
         {},
         {0, 1720},
         {1080, 1920}},
        {"nested: right half of a panel",
         centrePanel,
         true,
         {{0.5f, 0}, {1, 1}, half, {0, 0}, {0, 0}},
         {540, 760},
         {840, 1160}},
        {"nested: corner of a panel",
         centrePanel,
         true,
         {{1, 0}, {1, 0}, {1, 0}, {-12, 12}, {50, 60}},
         {778, 772},
         {828, 832}},
        {"nested: stretched with a margin",
         centrePanel,
         true,
         {{0, 0}, {1, 1}, {0, 0}, {24, 24}, {-48, -48}},
         {264, 784},
         {816, 1136}},
    };
    for (const Case& c : cases) {
        engine::GameObject& canvas = MakeCanvas("Canvas " + c.name);
        auto& outer = MakeRect("Outer", canvas, half, {0, 0}, {1, 1});
        Apply(outer, c.outer);
        // Points at the rectangle under test: the inner one when nested, else the outer.
        const RectTransform* measured = &outer;
        if (c.nested) {
            auto& inner = MakeRect("Inner", outer.gameObject(), half, {0, 0}, {1, 1});
            Apply(inner, c.inner);
            measured = &inner;
        }
        ExpectCorners(*measured, c.min, c.max, c.name);
        const RectTransform::Rect& local = measured->rect();
        EXPECT_NEAR(local.size.x, c.max.x - c.min.x, kTolerance) << c.name;
        EXPECT_NEAR(local.size.y, c.max.y - c.min.y, kTolerance) << c.name;
        // Each case has its own canvas, removed before the next one is built.
        engine().Destroy(canvas);
        Frame();
    }
}

TEST_F(RectTransformTest, ScaleAndTurnOfTheTransformApplyAroundThePivot) {
    engine::GameObject& canvas = MakeCanvas("Canvas");
    // 200 x 100 centred on (540, 960).
    auto& rect = MakeRect("Box", canvas, glm::vec2(0.5f), {0, 0}, {200, 100});

    // The pivot is the centre, so the half extents 100 and 50 become 200 and 25: x 540 ± 200, y
    // 960 ± 25.
    rect.transform().SetLocalScale({2.0f, 0.5f, 1.0f});
    ExpectCorners(rect, {340, 935}, {740, 985}, "scaled");

    // Back to unit scale, so the corners below show the turn alone.
    rect.transform().SetLocalScale(glm::vec3(1.0f));
    rect.transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    RectTransform::Corners corners{};
    rect.GetReferenceCorners(corners);
    // A quarter turn anticlockwise: the bottom left corner goes to the bottom right.
    EXPECT_NEAR(corners[0].x, 590.0f, kTolerance);
    // The bottom left offset (-100, -50) turns into (50, -100), which from (540, 960) gives (590,
    // 860).
    EXPECT_NEAR(corners[0].y, 860.0f, kTolerance);
    EXPECT_NEAR(corners[2].x, 490.0f, kTolerance);
    EXPECT_NEAR(corners[2].y, 1060.0f, kTolerance);

    // A child follows its parent's turn.
    auto& child = MakeRect("Child", rect.gameObject(), {1.0f, 0.5f}, {0, 0}, {20, 20});
    child.GetReferenceCorners(corners);
    // The mean of opposite corners is the centre whatever the rotation. The child lies inside the
    // parent's right edge, its centre 10 from it, so after the turn it is 10 below the top at y
    // 1060.
    const glm::vec2 centre = (corners[0] + corners[2]) * 0.5f;
    EXPECT_NEAR(centre.x, 540.0f, kTolerance) << "the right edge's middle, turned to the top";
    EXPECT_NEAR(centre.y, 1060.0f - 10.0f, kTolerance);
}

TEST_F(RectTransformTest, ResolvedRectIsCachedUntilSomethingChanges) {
    engine::GameObject& canvas = MakeCanvas("Canvas");
    auto& panel = MakeRect("Panel", canvas, glm::vec2(0.5f), {0, 0}, {600, 400});
    auto& child = MakeRect("Child", panel.gameObject(), {0, 0}, {0, 0}, {10, 10});

    // Resolves the rectangle once, so that the stamp read next belongs to a finished result.
    // Neither another read nor a draw may alter it.
    child.rect();
    const std::uint64_t steady = child.resolvedStamp();
    child.rect();
    Draw();
    EXPECT_EQ(child.resolvedStamp(), steady) << "nothing moved";

    struct Change {
        std::string name;
        // A plain function pointer suffices because the lambdas capture nothing.
        void (*apply)(RectTransform& panel, RectTransform& child);
    };
    const Change changes[] = {
        {"own field",
         [](RectTransform&, RectTransform& c) {
             c.SetAnchoredPosition({5, 5});
         }},
        {"parent field",
         [](RectTransform& p, RectTransform&) {
             p.SetSizeDelta({700, 400});
         }},
        {"parent transform",
         [](RectTransform& p, RectTransform&) { p.transform().SetLocalScale(glm::vec3(1.5f)); }},
        {"own transform",
         [](RectTransform&, RectTransform& c) {
             c.transform().SetLocalEulerAngles({0, 0, 10});
         }},
    };
    // The changes pile up on the same two objects, so each is compared with the stamp just before
    // it. Changes to the parent must reach the child's stamp too.
    for (const Change& change : changes) {
        const std::uint64_t before = child.resolvedStamp();
        change.apply(panel, child);
        // Reads the rectangle before the stamp, so that a result worked out on demand is up to
        // date by then.
        child.rect();
        EXPECT_NE(child.resolvedStamp(), before) << change.name;
    }
}

TEST_F(RectTransformTest, WindowCornersFollowTheLetterboxedViewport) {
    engine::GameObject& canvas = MakeCanvas("Canvas");
    auto& rect = MakeRect("Corner", canvas, {0, 0}, {24, 24}, {200, 100});
    struct Case {
        glm::vec2 window;
        float scale;
        glm::vec2 gameMin;
    };
    // The scale is the smaller of the two window ratios and the rest is split evenly. For 1920 x
    // 1080 it is 1080 / 1920 = 0.5625; the game is 607.5 wide, leaving (1920 - 607.5) / 2 = 656.25
    // on the left. For 1080 x 2400 the scale is 1 and 240 is left above and below.
    const Case cases[] = {
        {{1080, 1920}, 1.0f, {0, 0}},
        {{540, 960}, 0.5f, {0, 0}},
        {{1920, 1080}, 0.5625f, {656.25f, 0}},
        {{1080, 2400}, 1.0f, {0, 240}},
    };
    for (const Case& c : cases) {
        // Only the viewport changes between cases; the rectangle stays as built, so its window
        // corners have to follow the current viewport.
        engine::render::Screen::SetViewport(engine::render::Viewport::Letterboxed(c.window));
        RectTransform::Corners corners{};
        rect.GetWindowCorners(corners);
        // Bottom left in reference pixels is the bottom of the game rectangle in the window.
        EXPECT_NEAR(corners[0].x, c.gameMin.x + 24.0f * c.scale, kTolerance) << c.window.x;
        // Window y runs downwards, so 24 above the bottom is 1920 - 24 = 1896 below the game's top
        // edge, scaled: 1066.5 in the third case.
        EXPECT_NEAR(corners[0].y, c.gameMin.y + (1920.0f - 24.0f) * c.scale, kTolerance)
            << c.window.x;
        EXPECT_NEAR(corners[2].x - corners[0].x, 200.0f * c.scale, kTolerance);
        EXPECT_NEAR(corners[0].y - corners[2].y, 100.0f * c.scale, kTolerance) << "y grows down";
    }
}

}  // namespace
}  // namespace uitest
