/*
 * Builds canvases in code, draws them into a vertex list and checks the geometry, order and
 * batching found there, with no pixels involved. Placement is read from the bounds of the
 * vertices, and order from a label hidden in each image's red channel. Objects are changed between
 * draws to show that the next Draw follows the current state.
 */
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "tests/platform/engine/ui/UiFixture.h"

namespace uitest {
namespace {

using engine::render::Viewport;

constexpr float kTolerance = 1e-3f;

// Each image draws in a colour whose red channel is its label, so the order of labels in the
// vertex list is the draw order.
glm::vec4 Label(int label) {
    // Dividing by 100 keeps labels up to 100 within the normal colour range.
    return {static_cast<float>(label) / 100.0f, 0.0f, 0.0f, 1.0f};
}

// Folds neighbouring vertices of one label into a single entry, so two quads with labels 2 and 4
// give {2, 4}. A label that comes back after another is listed again, which exposes images drawn
// in pieces.
std::vector<int> DrawnLabels(const engine::ui::UiDrawList& drawn) {
    std::vector<int> labels;
    for (const engine::ui::UiVertex& v : drawn.vertices) {
        // Rounds because the division is not exact in floating point: a product of 2.9999 would be
        // cut to 2 instead of giving 3.
        const int label = static_cast<int>(std::lround(v.color.r * 100.0f));
        if (labels.empty() || labels.back() != label) {
            labels.push_back(label);
        }
    }
    return labels;
}

class CanvasTest : public UiFixture {};

TEST_F(CanvasTest, ReferenceScreenFillsTheLetterboxedGameRectangle) {
    engine::GameObject& canvas = MakeCanvas("Canvas");
    // Centred at (540, 960) with this size, the image spans the reference screen exactly, from 0
    // to 1080 and from 0 to 1920.
    auto& full = MakeImage("Full", canvas, {540, 960}, {1080, 1920});
    full.SetColor(glm::vec4(1.0f));
    struct Case {
        glm::vec2 window;
        float pixelScale;
    };
    // Covers windows of the game's own shape, wider ones and a taller one. At 800 by 800 the game
    // is 450 by 800 with 175 free on each side. The last case differs from the second just in
    // pixel scale.
    const Case cases[] = {
        {{1080, 1920}, 1.0f}, {{540, 960}, 1.0f}, {{1920, 1080}, 1.0f},
        {{1080, 2400}, 1.0f}, {{800, 800}, 1.0f}, {{540, 960}, 2.0f},
    };
    for (const Case& c : cases) {
        const Viewport viewport = Viewport::Letterboxed(c.window, c.pixelScale);
        const Bounds2 bounds = VertexBounds(Draw(viewport));
        EXPECT_NEAR(bounds.min.x, viewport.gameMin.x, kTolerance)
            << c.window.x << "x" << c.window.y;
        EXPECT_NEAR(bounds.min.y, viewport.gameMin.y, kTolerance)
            << c.window.x << "x" << c.window.y;
        EXPECT_NEAR(bounds.max.x, viewport.gameMin.x + viewport.gameSize.x, kTolerance);
        EXPECT_NEAR(bounds.max.y, viewport.gameMin.y + viewport.gameSize.y, kTolerance);
        // The area catches what the bounds cannot: a hole inside the rectangle or parts drawn
        // twice. The tolerance is wider because the products run into the millions.
        EXPECT_NEAR(CoveredArea(list), viewport.gameSize.x * viewport.gameSize.y, 1.0f);
    }
}

TEST_F(CanvasTest, ReferenceTopLeftIsTheWindowTopLeftOfTheGame) {
    engine::GameObject& canvas = MakeCanvas("Canvas");
    // Spans 0 to 100 across and 1820 to 1920 up. Reference y grows upwards while window y grows
    // downwards, so the top edge at 1920 has to land on window y 0.
    MakeImage("TopLeft", canvas, {50, 1870}, {100, 100});
    const Viewport viewport = Viewport::Letterboxed({1920, 1080});
    const Bounds2 bounds = VertexBounds(Draw(viewport));
    // The window is wider than the game, so height sets the scale: 1080 / 1920 = 0.5625, which
    // makes the 100 units 56.25 wide.
    const float scale = viewport.gameSize.y / 1920.0f;
    EXPECT_NEAR(bounds.min.x, viewport.gameMin.x, kTolerance);
    EXPECT_NEAR(bounds.min.y, 0.0f, kTolerance);
    EXPECT_NEAR(bounds.max.x - bounds.min.x, 100.0f * scale, kTolerance);
}

TEST_F(CanvasTest, CanvasesDrawBySortOrderThenNestingThenEnabling) {
    engine::GameObject& a = MakeCanvas("A", 5);
    MakeImage("a", a, {540, 960}, {10, 10}, Label(1));
    engine::GameObject& b = MakeCanvas("B", -1);
    MakeImage("b", b, {540, 960}, {10, 10}, Label(2));
    engine::GameObject& c = MakeCanvas("C", 5);
    MakeImage("c", c, {540, 960}, {10, 10}, Label(3));
    // Nested in B with B's order: after B, before the canvases of order 5.
    engine::GameObject& nested = MakeCanvas("Nested", -1, &b);
    MakeImage("n", nested, {540, 960}, {10, 10}, Label(4));
    // Nested in A but above everything.
    engine::GameObject& top = MakeCanvas("Top", 9, &a);
    MakeImage("t", top, {540, 960}, {10, 10}, Label(5));

    // By order: B and Nested at -1, the parent first; then A and C at 5, in the order they were
    // made; then Top at 9.
    EXPECT_EQ(DrawnLabels(Draw()), (std::vector<int>{2, 4, 1, 3, 5}));

    // Moves A alone to the front. Top is nested in A but keeps its own order of 9, so it still
    // draws last.
    a.GetComponent<engine::ui::Canvas>()->SetSortOrder(-5);
    EXPECT_EQ(DrawnLabels(Draw()), (std::vector<int>{1, 2, 4, 3, 5}));
}

TEST_F(CanvasTest, ChildrenDrawInSiblingOrderParentsFirst) {
    engine::GameObject& canvas = MakeCanvas("Canvas");
    auto& first = MakeImage("First", canvas, {300, 300}, {100, 100}, Label(1));
    MakeImage("FirstChild", first.gameObject(), {50, 50}, {10, 10}, Label(2));
    auto& second = MakeImage("Second", canvas, {600, 600}, {100, 100}, Label(3));
    EXPECT_EQ(DrawnLabels(Draw()), (std::vector<int>{1, 2, 3}));

    second.transform().SetAsFirstSibling();
    // First keeps its child directly behind it when Second moves ahead, since a whole subtree is
    // drawn before the next sibling.
    EXPECT_EQ(DrawnLabels(Draw()), (std::vector<int>{3, 1, 2}));
}

TEST_F(CanvasTest, HiddenThingsDrawNothing) {
    struct Case {
        std::string name;
        void (*hide)(engine::GameObject& canvas, engine::ui::Image& image);
    };
    const Case cases[] = {
        {"inactive object",
         [](engine::GameObject&, engine::ui::Image& i) { i.gameObject().SetActive(false); }},
        {"inactive parent",
         [](engine::GameObject&, engine::ui::Image& i) {
             i.gameObject().parent()->SetActive(false);
         }},
        {"disabled image", [](engine::GameObject&, engine::ui::Image& i) { i.SetEnabled(false); }},
        {"disabled canvas",
         [](engine::GameObject& c, engine::ui::Image&) {
             c.GetComponent<engine::ui::Canvas>()->SetEnabled(false);
         }},
        {"transparent",
         [](engine::GameObject&, engine::ui::Image& i) { i.SetColor(glm::vec4(0.0f)); }},
        {"zero size",
         [](engine::GameObject&, engine::ui::Image& i) {
             // A width of zero is enough to drop the image, even with a height of 50.
             i.GetComponent<engine::ui::RectTransform>()->SetSizeDelta({0, 50});
         }},
        {"destroy requested",
         [](engine::GameObject&, engine::ui::Image& i) {
             // No frame runs between this request and the Draw that follows, so the subtree has to
             // vanish as soon as destruction is requested.
             engine::Destroy(i.gameObject().parent());
         }},
        {"not a number",
         [](engine::GameObject&, engine::ui::Image& i) {
             // An invalid position must drop the image instead of putting NaN coordinates into the
             // vertex list.
             i.GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition(
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f});
         }},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh canvas, because some of the changes, such as the destruction,
        // cannot be undone.
        engine::GameObject& canvas = MakeCanvas("Canvas");
        auto& holder = MakeRect("Holder", canvas, glm::vec2(0.5f), {0, 0}, {500, 500});
        auto& image = MakeImage("Image", holder.gameObject(), {250, 250}, {100, 100});
        // Shows that the image was visible beforehand. Otherwise a broken setup would pass as
        // hidden.
        ASSERT_FALSE(Draw().vertices.empty()) << c.name;
        c.hide(canvas, image);
        EXPECT_TRUE(Draw().vertices.empty()) << c.name;
        engine().Destroy(canvas);
        // Running a frame lets the destruction finish, so nothing is left over for the next case
        // or for the final canvas count.
        Frame();
    }
    EXPECT_EQ(engine::ui::UiSystem::canvasCount(), 0u) << "destroyed canvases leave";
}

TEST_F(CanvasTest, ObjectWithoutRectTransformDrawsNothingButItsChildrenDo) {
    engine::GameObject& canvas = MakeCanvas("Canvas");
    engine::GameObject& plain = engine().CreateGameObject("Plain", &canvas);
    // Added to an object with no rectangle to fill, so label 1 must be missing from the result
    // while the child below is still reached.
    plain.AddComponent<engine::ui::Image>().SetColor(Label(1));
    MakeImage("Below", plain, {540, 960}, {100, 100}, Label(2));
    EXPECT_EQ(DrawnLabels(Draw()), (std::vector<int>{2}));
}

TEST_F(CanvasTest, ImagesOfOneTextureShareOneCommand) {
    engine::GameObject& canvas = MakeCanvas("Canvas");
    MakeImage("A", canvas, {100, 100}, {50, 50});
    MakeImage("B", canvas, {200, 100}, {50, 50});
    // Uses another texture and sits between B and C in draw order. C cannot join the first command
    // without being drawn too early, which is why three commands are expected instead of two.
    MakeImage("Rounded", canvas, {300, 100}, {50, 50}).SetCornerRadius(12.0f);
    MakeImage("C", canvas, {400, 100}, {50, 50});
    const engine::ui::UiDrawList& drawn = Draw();
    ASSERT_EQ(drawn.commands.size(), 3u);
    EXPECT_EQ(drawn.commands[0].texture, nullptr);
    // A quad is two triangles, or 6 indices, so A and B together make 12.
    EXPECT_EQ(drawn.commands[0].indexCount, 12u) << "two quads";
    EXPECT_EQ(drawn.commands[1].texture, &engine::ui::Image::RoundedCornerTexture());
    EXPECT_EQ(drawn.commands[2].firstIndex,
              drawn.commands[1].firstIndex + drawn.commands[1].indexCount);
    // The commands follow each other without gaps and the last one ends with the index list, so no
    // index is left undrawn.
    EXPECT_EQ(drawn.commands[2].firstIndex + drawn.commands[2].indexCount, drawn.indices.size());
}

}  // namespace
}  // namespace uitest
