/*
 * Puts three buttons of equal size in the same place, changes their order among their siblings and
 * checks that drawing, hit testing and clicks all follow that order. The cases run on the same
 * three squares, so each starts from the order the one before it left.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/Transform.h"
#include "tests/platform/engine/ui/PointerFixture.h"

namespace uitest {
namespace {

class SiblingOrderTest : public PointerFixture {};

// Three overlapping squares; whatever is last among its siblings is drawn last and hit first.
TEST_F(SiblingOrderTest, ChildOrderIsDrawOrderAndHitOrder) {
    engine::GameObject& canvas = MakeCanvas("Canvas");
    const glm::vec4 colors[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    engine::ui::Image* images[3] = {};
    int clicks[3] = {};
    // Each button counts into its own element of clicks, so a tap shows which square took it.
    for (int i = 0; i < 3; ++i) {
        engine::ui::Button& button =
            MakeButton("Square" + std::to_string(i), canvas, {540, 960}, {300, 300}, clicks[i]);
        images[i] = button.GetComponent<engine::ui::Image>();
        images[i]->SetColor(colors[i]);
    }
    struct Case {
        std::string name;
        void (*reorder)(engine::ui::Image* images[3]);
        int top;
        int bottom;
    };
    // Starting from 0 1 2, the orders from bottom to top become 1 2 0, then 0 1 2, 0 2 1, 1 0 2
    // and 0 2 1. Adding or moving a case changes what the later ones expect.
    const Case cases[] = {
        {"as made", [](engine::ui::Image* [3]) {}, 2, 0},
        {"first to last", [](engine::ui::Image* im[3]) { im[0]->transform().SetAsLastSibling(); },
         0, 1},
        {"last to first", [](engine::ui::Image* im[3]) { im[0]->transform().SetAsFirstSibling(); },
         2, 0},
        {"middle to index 2",
         [](engine::ui::Image* im[3]) { im[1]->transform().SetSiblingIndex(2); }, 1, 0},
        {"a negative index goes first",
         [](engine::ui::Image* im[3]) { im[1]->transform().SetSiblingIndex(-4); }, 2, 1},
        {"past the end goes last",
         [](engine::ui::Image* im[3]) { im[1]->transform().SetSiblingIndex(99); }, 1, 0},
    };
    for (const Case& c : cases) {
        c.reorder(images);
        EXPECT_EQ(engine::ui::UiSystem::RaycastTopmost(Window({540, 960})), images[c.top])
            << c.name;
        const engine::ui::UiDrawList& drawn = Draw();
        // Three squares of four vertices each; the first vertex belongs to the bottom square and
        // the last to the top one.
        ASSERT_EQ(drawn.vertices.size(), 12u) << c.name;
        EXPECT_EQ(drawn.vertices.front().color, colors[c.bottom]) << c.name;
        EXPECT_EQ(drawn.vertices.back().color, colors[c.top]) << c.name;
        const int before = clicks[c.top];
        Tap({540, 960});
        EXPECT_EQ(clicks[c.top], before + 1) << c.name;
    }
}

}  // namespace
}  // namespace uitest
