/*
 * Checks the mapping from the 1080 x 1920 reference screen to windows of other shapes, where the
 * game is scaled to fit and centred between bars. The first test maps plain points, the second
 * finds the centre of a turned or scaled rectangle, and the third taps the centre found for a
 * button to show that the mapping and the pointer handling agree.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/Transform.h"
#include "tests/platform/engine/ui/PointerFixture.h"

namespace uitest {
namespace {

using engine::render::Viewport;
using engine::ui::UiSystem;

class WindowMappingTest : public PointerFixture {};

TEST_F(WindowMappingTest, ScriptPointsLandOnTheLetterboxedGame) {
    struct Case {
        std::string name;
        glm::vec2 window;
        glm::vec2 script;  // reference pixels, top left origin, y down
        glm::vec2 expected;
    };
    // The smaller of the two window ratios sets the scale. A 1000 x 1000 window gives 1000 / 1920,
    // so the game is 562.5 wide with bars of 218.75 at the sides. A 540 x 1200 window gives 0.5,
    // so it is 960 high with bars of 120: {108, 192} becomes {54, 96 + 120}.
    const Case cases[] = {
        {"reference screen, top left", {1080, 1920}, {0, 0}, {0, 0}},
        {"reference screen, bottom right", {1080, 1920}, {1080, 1920}, {1080, 1920}},
        {"square window, centre", {1000, 1000}, {540, 960}, {500, 500}},
        {"square window, top left", {1000, 1000}, {0, 0}, {218.75f, 0}},
        {"square window, bottom right", {1000, 1000}, {1080, 1920}, {781.25f, 1000}},
        {"tall window, top left", {540, 1200}, {0, 0}, {0, 120}},
        {"tall window, a point", {540, 1200}, {108, 192}, {54, 216}},
    };
    for (const Case& c : cases) {
        const Viewport viewport = Viewport::Letterboxed(c.window);
        const glm::vec2 got = UiSystem::ReferenceToWindow(viewport, c.script);
        EXPECT_NEAR(got.x, c.expected.x, 1e-3f) << c.name;
        EXPECT_NEAR(got.y, c.expected.y, 1e-3f) << c.name;
    }
}

TEST_F(WindowMappingTest, TheCentreOfARectangleIsWhereItIsDrawn) {
    engine::GameObject& canvas = MakeCanvas("Canvas");
    // 200 x 100 with its pivot at its bottom left corner, at the screen's centre.
    engine::ui::RectTransform& rect =
        MakeRect("Bar", canvas, glm::vec2(0.0f), {540, 960}, {200, 100});
    struct Case {
        std::string name;
        float degrees;
        float scale;
        glm::vec2 window;
        glm::vec2 expectedReference;  // y up
    };
    // The centre is the pivot {540, 960} plus half the size, {100, 50}, after turning and scaling.
    // A quarter turn makes that {-50, 100}, hence {490, 1060}; doubling makes it {200, 100}, hence
    // {740, 1060}.
    const Case cases[] = {
        {"flat", 0, 1, {1080, 1920}, {640, 1010}},
        {"turned a quarter", 90, 1, {1080, 1920}, {490, 1060}},
        {"doubled", 0, 2, {1080, 1920}, {740, 1060}},
        {"flat, square window", 0, 1, {1000, 1000}, {640, 1010}},
    };
    for (const Case& c : cases) {
        rect.transform().SetLocalEulerAngles({0, 0, c.degrees});
        rect.transform().SetLocalScale(glm::vec3(c.scale));
        const Viewport viewport = Viewport::Letterboxed(c.window);
        // ReferenceToWindow counts y down from the top, the table counts it up from the bottom, so
        // y is flipped over the height of 1920.
        const glm::vec2 expected = UiSystem::ReferenceToWindow(
            viewport, {c.expectedReference.x, 1920.0f - c.expectedReference.y});
        const glm::vec2 got = UiSystem::WindowCenterOf(viewport, rect);
        EXPECT_NEAR(got.x, expected.x, 1e-2f) << c.name;
        EXPECT_NEAR(got.y, expected.y, 1e-2f) << c.name;
    }
}

TEST_F(WindowMappingTest, AScriptedTapOnANamedControlClicksIt) {
    engine::GameObject& canvas = MakeCanvas("Canvas");
    int clicks = 0;
    engine::ui::Button& button = MakeButton("Play", canvas, {300, 1700}, {240, 120}, clicks);
    engine::render::Screen::SetViewport(Viewport::Letterboxed({1000, 1000}));
    const glm::vec2 at =
        UiSystem::WindowCenterOf(*button.GetComponent<engine::ui::RectTransform>());
    events->Tap(at);
    EXPECT_EQ(clicks, 1);
    // Unlike the direct tap above, this one is queued and needs a frame to run before the click
    // can be counted.
    input->TapNextFrame(at);
    Frame();
    EXPECT_EQ(clicks, 2);
    // A tap beside it, in the letterbox bar, reaches nothing.
    events->Tap({10, at.y});
    // The left bar is 218.75 wide in this window, so x 10 lies outside the game.
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace uitest
