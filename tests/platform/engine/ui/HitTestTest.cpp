/*
 * Places graphics on canvases and asks UiSystem which one, if any, lies under a window position.
 * Positions are written in reference pixels with y upwards and pass through Window to become
 * window pixels with y downwards. IsPointerOverUI tells whether anything is hit and RaycastTopmost
 * which graphic is in front, so the tests cover shape, activity, draw order and letterboxing in
 * turn. The last test reaches the same answer through Input, after the hit test has been installed
 * there.
 */
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/Transform.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/ScriptedInput.h"
#include "tests/platform/engine/ui/UiFixture.h"

namespace uitest {
namespace {

using engine::ui::Graphic;
using engine::ui::UiSystem;

class HitTestTest : public UiFixture {};

// Reference pixels to window pixels on the reference screen: y flips.
glm::vec2 Window(glm::vec2 reference) {
    // Holds only while the window is the reference size, 1920 pixels high. For example, y = 911
    // becomes 1009, while the middle, 960, maps to itself.
    return {reference.x, 1920.0f - reference.y};
}

TEST_F(HitTestTest, PointsInsideAndOutsideATarget) {
    engine::GameObject& canvas = MakeCanvas("Canvas");
    // 200 x 100 centred on (540, 960).
    engine::ui::Image& button = MakeImage("Button", canvas, {540, 960}, {200, 100});
    struct Case {
        glm::vec2 reference;
        bool over;
    };
    // The button spans x 440 to 640 and y 910 to 1010. The points lie one pixel to either side of
    // those edges, apart from the middle and the far corner.
    const Case cases[] = {
        {{540, 960}, true},  {{441, 911}, true},   {{639, 1009}, true}, {{439, 960}, false},
        {{641, 960}, false}, {{540, 1011}, false}, {{540, 909}, false}, {{0, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UiSystem::IsPointerOverUI(Window(c.reference)), c.over)
            << c.reference.x << "," << c.reference.y;
        EXPECT_EQ(UiSystem::RaycastTopmost(Window(c.reference)), c.over ? &button : nullptr);
    }
}

TEST_F(HitTestTest, TurnedAndScaledTargetsAreHitAsDrawn) {
    engine::GameObject& canvas = MakeCanvas("Canvas");
    auto& rect = MakeRect("Bar", canvas, glm::vec2(0.5f), {0, 0}, {400, 40});
    rect.gameObject().AddComponent<engine::ui::Image>();
    struct Case {
        std::string name;
        float degrees;
        float scale;
        glm::vec2 reference;
        bool over;
    };
    // The bar reaches 200 along and 20 across from its centre. At 45 degrees the point (100, 100)
    // away lies 141 along it and is hit, while (100, -100) lies 141 across it and is missed. At
    // half size the end is at 100, so 150 is past it; at double size it is at 400, so 300 is
    // inside.
    const Case cases[] = {
        {"flat, along", 0.0f, 1.0f, {540 + 180, 960}, true},
        {"flat, above", 0.0f, 1.0f, {540, 960 + 100}, false},
        {"upright, along", 90.0f, 1.0f, {540, 960 + 180}, true},
        {"upright, where it was", 90.0f, 1.0f, {540 + 180, 960}, false},
        {"diagonal, on it", 45.0f, 1.0f, {540 + 100, 960 + 100}, true},
        {"diagonal, off it", 45.0f, 1.0f, {540 + 100, 960 - 100}, false},
        {"half size, past the end", 0.0f, 0.5f, {540 + 150, 960}, false},
        {"double size, past the old end", 0.0f, 2.0f, {540 + 300, 960}, true},
    };
    for (const Case& c : cases) {
        // The same bar serves every case, so each sets both turn and scale, and nothing carries
        // over from the case before.
        rect.transform().SetLocalEulerAngles({0.0f, 0.0f, c.degrees});
        rect.transform().SetLocalScale(glm::vec3(c.scale));
        EXPECT_EQ(UiSystem::IsPointerOverUI(Window(c.reference)), c.over) << c.name;
    }
}

TEST_F(HitTestTest, OnlyActiveRaycastTargetsOnActiveCanvasesCount) {
    struct Case {
        std::string name;
        // A plain function pointer is enough because none of the lambdas below captures anything.
        void (*change)(engine::GameObject& canvas, engine::ui::Image& image);
    };
    const Case cases[] = {
        {"raycast target off",
         [](engine::GameObject&, engine::ui::Image& i) { i.SetRaycastTarget(false); }},
        {"inactive object",
         [](engine::GameObject&, engine::ui::Image& i) { i.gameObject().SetActive(false); }},
        {"disabled image", [](engine::GameObject&, engine::ui::Image& i) { i.SetEnabled(false); }},
        {"inactive canvas", [](engine::GameObject& c, engine::ui::Image&) { c.SetActive(false); }},
        {"disabled canvas",
         [](engine::GameObject& c, engine::ui::Image&) {
             c.GetComponent<engine::ui::Canvas>()->SetEnabled(false);
         }},
        {"scaled to nothing",
         [](engine::GameObject&, engine::ui::Image& i) {
             // A zero scale has no inverse, so a pointer position cannot be carried back into the
             // image's own space; the result has to be a miss.
             i.transform().SetLocalScale({0.0f, 1.0f, 1.0f});
         }},
        {"not a number",
         [](engine::GameObject&, engine::ui::Image& i) {
             // Comparisons with NaN are false, so a bounds test written as "not outside" would
             // count such a size as a hit.
             i.GetComponent<engine::ui::RectTransform>()->SetSizeDelta(
                 {std::numeric_limits<float>::quiet_NaN(), 10.0f});
         }},
    };
    for (const Case& c : cases) {
        engine::GameObject& canvas = MakeCanvas("Canvas");
        engine::ui::Image& image = MakeImage("Image", canvas, {540, 960}, {200, 200});
        // Shows that the image is hit before the change, so the miss below can only come from the
        // change.
        ASSERT_TRUE(UiSystem::IsPointerOverUI(Window({540, 960}))) << c.name;
        c.change(canvas, image);
        EXPECT_FALSE(UiSystem::IsPointerOverUI(Window({540, 960}))) << c.name;
        // Removes this case's canvas and runs a frame, so the next case is answered by its own
        // image alone.
        engine().Destroy(canvas);
        Frame();
    }
}

TEST_F(HitTestTest, TextIsNoTargetUnlessAsked) {
    engine::GameObject& canvas = MakeCanvas("Canvas");
    auto& rect = MakeRect("Label", canvas, glm::vec2(0.5f), {0, 0}, {300, 100});
    auto& text = rect.gameObject().AddComponent<engine::ui::Text>();
    text.SetText("Play");
    // Text starts out as no raycast target, unlike the images, which the other tests hit without
    // asking.
    EXPECT_FALSE(UiSystem::IsPointerOverUI(Window({540, 960})));
    text.SetRaycastTarget(true);
    EXPECT_EQ(UiSystem::RaycastTopmost(Window({540, 960})), &text);
}

TEST_F(HitTestTest, TopmostFollowsDrawOrderAcrossCanvases) {
    engine::GameObject& back = MakeCanvas("Back", 0);
    engine::ui::Image& panel = MakeImage("Panel", back, {540, 960}, {600, 600});
    // (300, 300) is the middle of the 600 x 600 panel, so the button covers x 440 to 640 on the
    // screen. The point at 740 further down is on the panel but clear of the button.
    engine::ui::Image& button = MakeImage("Button", panel.gameObject(), {300, 300}, {200, 200});
    EXPECT_EQ(UiSystem::RaycastTopmost(Window({540, 960})), &button) << "children draw on top";
    EXPECT_EQ(UiSystem::RaycastTopmost(Window({540 + 200, 960})), &panel);

    engine::GameObject& popup = MakeCanvas("Popup", 10, &panel.gameObject());
    popup.GetComponent<engine::ui::RectTransform>()->SetSizeDelta({0, 0});
    // Anchored to the panel's corners with no extra size, so the nested canvas covers the whole
    // panel and competes with it at both test points.
    popup.GetComponent<engine::ui::RectTransform>()->SetAnchors({0, 0}, {1, 1});
    engine::ui::Image& cover = MakeImage("Cover", popup, {300, 300}, {600, 600});
    EXPECT_EQ(UiSystem::RaycastTopmost(Window({540, 960})), &cover)
        << "a nested canvas of a higher order is in front";

    // The same objects with only the order changed: the cover still lies under both points but
    // must now lose to the button and to the panel.
    popup.GetComponent<engine::ui::Canvas>()->SetSortOrder(-10);
    EXPECT_EQ(UiSystem::RaycastTopmost(Window({540, 960})), &button)
        << "and behind its parent when its order is lower";
    EXPECT_EQ(UiSystem::RaycastTopmost(Window({540 + 200, 960})), &panel);
}

TEST_F(HitTestTest, LetterboxedWindowMapsThePointer) {
    engine::GameObject& canvas = MakeCanvas("Canvas");
    MakeImage("Corner", canvas, {50, 50}, {100, 100});
    const auto viewport = engine::render::Viewport::Letterboxed({1920, 1080});
    engine::render::Screen::SetViewport(viewport);
    // Window y grows downwards, so the game's bottom edge is its minimum plus its height. In this
    // wide window the upright game area has a bar on each side.
    const glm::vec2 bottomLeft{viewport.gameMin.x, viewport.gameMin.y + viewport.gameSize.y};
    // Ten window pixels in from the corner falls on the image, which is 100 reference pixels wide
    // and about 56 window pixels here.
    EXPECT_TRUE(UiSystem::IsPointerOverUI(bottomLeft + glm::vec2(10.0f, -10.0f)));
    EXPECT_FALSE(UiSystem::IsPointerOverUI(bottomLeft + glm::vec2(-10.0f, -10.0f)))
        << "the bar beside the game is not UI";
}

TEST_F(HitTestTest, InstalledHitTestAnswersInput) {
    engine::GameObject& canvas = MakeCanvas("Canvas");
    MakeImage("Button", canvas, {540, 960}, {200, 200});
    auto& input = engine::Input::Install(std::make_unique<engine::ScriptedInput>());
    UiSystem::InstallHitTest();

    input.TapNextFrame(Window({540, 960}));
    Frame();
    EXPECT_TRUE(engine::Input::GetPointerDown());
    EXPECT_TRUE(engine::Input::IsPointerOverUI());

    // Another tap, now away from the button. The pointer still reads as down, so the false answer
    // comes from the hit test and not from a missing tap.
    input.TapNextFrame(Window({100, 100}));
    Frame();
    EXPECT_TRUE(engine::Input::GetPointerDown());
    EXPECT_FALSE(engine::Input::IsPointerOverUI());
}

}  // namespace
}  // namespace uitest
