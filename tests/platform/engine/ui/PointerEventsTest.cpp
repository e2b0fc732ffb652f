/*
 * Drives a scripted pointer over real canvases and checks what reaches the buttons and event
 * triggers beneath it. A test builds its controls, feeds a press, moves and a release through the
 * fixture helpers, which run a frame per step, then compares click counters or recorded events
 * with what the gesture should give. Positions are in reference pixels; calls that go straight to
 * the input or the raycast convert them with Window first. The counters are locals captured by
 * reference in the click listeners, so they are declared before the buttons and outlive the taps.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Transform.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/EventTrigger.h"
#include "tests/platform/engine/ui/PointerFixture.h"

namespace uitest {
namespace {

using engine::ui::EventTriggerType;
using engine::ui::PointerEventData;

class PointerEventsTest : public PointerFixture {
  protected:
    // The base constructor has already installed the scripted input and the event system by the
    // time the canvas is made.
    PointerEventsTest() : canvas(MakeCanvas("Canvas")) {}

    engine::GameObject& canvas;
};

TEST_F(PointerEventsTest, AClickIsADownAndAnUpOverTheSameObject) {
    struct Case {
        std::string name;
        glm::vec2 press;
        std::vector<glm::vec2> moves;
        int clicksA;
        int clicksB;
    };
    // A at (300, 960), B at (780, 960), both 200 x 200.
    const Case cases[] = {
        {"tap on A", {300, 960}, {}, 1, 0},
        {"small wobble on A", {300, 960}, {{305, 962}, {298, 958}}, 1, 0},
        {"moved off A and released outside", {300, 960}, {{300, 1300}}, 0, 0},
        {"moved off A and back", {300, 960}, {{300, 1300}, {300, 960}}, 1, 0},
        {"pressed on A, released on B", {300, 960}, {{780, 960}}, 0, 0},
        {"pressed outside, released on A", {300, 1300}, {{300, 960}}, 0, 0},
        {"tap on B", {780, 960}, {}, 0, 1},
    };
    // The buttons are built once for all cases, so their listeners keep pointing at these two
    // counters, which each case sets back to zero. A covers x 200 to 400 and B x 680 to 880, both
    // y 860 to 1060; (300, 1300) therefore lies outside both.
    int clicksA = 0;
    int clicksB = 0;
    MakeButton("A", canvas, {300, 960}, {200, 200}, clicksA);
    MakeButton("B", canvas, {780, 960}, {200, 200}, clicksB);
    for (const Case& c : cases) {
        clicksA = 0;
        clicksB = 0;
        Press(c.press);
        for (const glm::vec2 move : c.moves) {
            MoveTo(move);
        }
        Release();
        EXPECT_EQ(clicksA, c.clicksA) << c.name;
        EXPECT_EQ(clicksB, c.clicksB) << c.name;
    }
}

TEST_F(PointerEventsTest, ATapWithinOneFrameStillClicks) {
    int clicks = 0;
    MakeButton("Button", canvas, {540, 960}, {200, 200}, clicks);
    // Press and release arrive in the same frame here, whereas the Tap helper spreads them over
    // two. A button that only compared the pointer's state between frames would miss this tap.
    input->TapNextFrame(Window({540, 960}));
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEventsTest, TheNearestHandlerUpTheParentsTakesTheTap) {
    int clicks = 0;
    engine::ui::Button& button = MakeButton("Button", canvas, {540, 960}, {400, 200}, clicks);
    // A label filling part of the button, itself a raycast target.
    engine::ui::Image& icon = MakeImage("Icon", button.gameObject(), {50, 50}, {60, 60});
    // The button's bottom left corner is (340, 860), so the icon's centre, 50 in and 50 up, is
    // (390, 910). Checking that the icon is topmost there proves that the tap lands on the child,
    // which has no click handler, and has to climb to the button.
    ASSERT_EQ(engine::ui::UiSystem::RaycastTopmost(Window({540 - 200 + 50, 960 - 100 + 50})),
              &icon);
    Tap({540 - 200 + 50, 960 - 100 + 50});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEventsTest, ProgrammaticClicksRespectInteractable) {
    struct Case {
        std::string name;
        bool own;
        bool group;
        bool active;
        bool enabled;
        int clicks;
    };
    // One condition is switched off per row, so a failing row names the condition that was
    // ignored.
    const Case cases[] = {
        {"interactable", true, true, true, true, 1},
        {"own flag off", false, true, true, true, 0},
        {"group not interactable", true, false, true, true, 0},
        {"object inactive", true, true, false, true, 0},
        {"component disabled", true, true, true, false, 0},
    };
    // The panel fills the reference screen, so the button's position inside it reads the same as
    // on the canvas. It exists to hold the CanvasGroup one level above the button.
    engine::GameObject& panel =
        MakeRect("Panel", canvas, {0.5f, 0.5f}, {0, 0}, {1080, 1920}).gameObject();
    auto& group = panel.AddComponent<engine::ui::CanvasGroup>();
    int clicks = 0;
    engine::ui::Button& button = MakeButton("Button", panel, {540, 960}, {200, 200}, clicks);
    for (const Case& c : cases) {
        clicks = 0;
        button.SetInteractable(c.own);
        group.SetInteractable(c.group);
        button.gameObject().SetActive(c.active);
        button.SetEnabled(c.enabled);
        button.Click();
        EXPECT_EQ(clicks, c.clicks) << c.name;
        // The expected clicks are 0 or 1, so they double as the expected answer of IsInteractable:
        // the query and Click must agree.
        EXPECT_EQ(button.IsInteractable(), c.clicks == 1) << c.name;
        button.gameObject().SetActive(true);
        button.SetEnabled(true);
    }
}

TEST_F(PointerEventsTest, ATapOnAControlIsNotATapForTheGame) {
    int clicks = 0;
    MakeButton("Button", canvas, {540, 300}, {300, 200}, clicks);
    struct Case {
        glm::vec2 where;
        bool overUi;
    };
    // The button spans x 390 to 690 and y 200 to 400. The second point is above it, the third
    // level with it but to its left.
    const Case cases[] = {{{540, 300}, true}, {{540, 1500}, false}, {{100, 300}, false}};
    for (const Case& c : cases) {
        input->PressPointer(Window(c.where));
        Frame();
        // The press stays visible to the game even over a control; IsPointerOverUI is what lets
        // the game tell the two apart.
        EXPECT_TRUE(engine::Input::GetPointerDown());
        EXPECT_EQ(engine::Input::IsPointerOverUI(), c.overUi) << c.where.x << "," << c.where.y;
        // Ends the press so that the next case starts a new one. For the first case it also
        // completes the single click expected at the end.
        Release();
    }
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEventsTest, AButtonSquashesWhileHeldAndComesBack) {
    int clicks = 0;
    engine::ui::Button& button = MakeButton("Button", canvas, {540, 960}, {300, 200}, clicks);
    // A resting scale other than 1 shows that the squash multiplies the object's own scale and
    // returns to it, instead of assuming 1.
    button.transform().SetLocalScale(glm::vec3(2.0f));
    Press({540, 960});
    // Thirty frames give the squash time to settle, as the value is checked against its end point.
    Frames(30);
    EXPECT_TRUE(button.isPressed());
    EXPECT_NEAR(button.transform().localScale().x, 2.0f * engine::ui::Selectable::kPressedScale,
                1e-5f);
    Release();
    Frames(30);
    EXPECT_FALSE(button.isPressed());
    EXPECT_FLOAT_EQ(button.transform().localScale().x, 2.0f);
    EXPECT_EQ(clicks, 1);

    // Not interactable: the press is swallowed without a squash.
    button.SetInteractable(false);
    Press({540, 960});
    Frames(30);
    EXPECT_FALSE(button.isPressed());
    EXPECT_FLOAT_EQ(button.transform().localScale().x, 2.0f);
    Release();
    // Still the one click from the first half: the press on the non-interactable button added
    // none.
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEventsTest, ADisabledButtonMidSquashIsLeftAtRest) {
    int clicks = 0;
    engine::ui::Button& button = MakeButton("Button", canvas, {540, 960}, {300, 200}, clicks);
    Press({540, 960});
    Frame();
    // Deactivated after a single held frame, while the press is still on. No frame runs before the
    // next check, so the scale has to be restored within this call.
    button.gameObject().SetActive(false);
    EXPECT_FLOAT_EQ(button.transform().localScale().x, 1.0f);
    Release();
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerEventsTest, EventTriggerCallsTheListenersOfEachKind) {
    engine::ui::Image& pad = MakeImage("Pad", canvas, {540, 960}, {600, 600});
    auto& trigger = pad.gameObject().AddComponent<engine::ui::EventTrigger>();
    std::vector<std::string> heard;
    const std::pair<EventTriggerType, std::string> kinds[] = {
        {EventTriggerType::PointerDown, "down"},   {EventTriggerType::PointerUp, "up"},
        {EventTriggerType::PointerClick, "click"}, {EventTriggerType::BeginDrag, "begin"},
        {EventTriggerType::Drag, "drag"},          {EventTriggerType::EndDrag, "end"},
    };
    for (const auto& [type, name] : kinds) {
        // The init capture gives each listener its own copy of the name; C++17 does not allow a
        // structured binding to be captured directly.
        trigger.AddListener(type,
                            [&heard, name = name](PointerEventData&) { heard.push_back(name); });
    }
    struct Case {
        std::string name;
        std::vector<glm::vec2> moves;
        std::vector<std::string> heard;
    };
    // A 40 pixel move is enough to start a drag, and BeginDrag and the first Drag come in that
    // same frame. A finished drag gives up, then end, and no click. The wobble moves about 7
    // pixels, stays below the threshold and remains a click.
    const Case cases[] = {
        {"tap", {}, {"down", "up", "click"}},
        {"drag", {{540, 1000}, {540, 1100}}, {"down", "begin", "drag", "drag", "up", "end"}},
        {"wobble below the threshold", {{545, 965}}, {"down", "up", "click"}},
    };
    for (const Case& c : cases) {
        heard.clear();
        Press({540, 960});
        for (const glm::vec2 move : c.moves) {
            MoveTo(move);
        }
        Release();
        // Comparing whole vectors checks the order of the events as well as their number.
        EXPECT_EQ(heard, c.heard) << c.name;
    }
}

TEST_F(PointerEventsTest, EventDataCarriesReferencePositions) {
    engine::ui::Image& pad = MakeImage("Pad", canvas, {540, 960}, {600, 600});
    auto& trigger = pad.gameObject().AddComponent<engine::ui::EventTrigger>();
    std::vector<PointerEventData> drags;
    // Stores a copy per event, so that both drags can be compared once the gesture is over.
    trigger.AddListener(EventTriggerType::Drag, [&](PointerEventData& d) { drags.push_back(d); });
    Press({540, 960});
    MoveTo({540, 1000});
    MoveTo({560, 1010});
    Release();
    ASSERT_EQ(drags.size(), 2u);
    EXPECT_EQ(drags[0].pressPosition, glm::vec2(540, 960));
    EXPECT_EQ(drags[0].position, glm::vec2(540, 1000));
    EXPECT_EQ(drags[0].delta, glm::vec2(0, 40));
    // The delta counts from the previous position, (540, 1000) to (560, 1010), not from the press,
    // which would give (20, 50).
    EXPECT_EQ(drags[1].delta, glm::vec2(20, 10));
    EXPECT_EQ(drags[1].pointerDrag.get(), &pad.gameObject());
    EXPECT_TRUE(drags[1].dragging);
}

TEST_F(PointerEventsTest, AButtonDestroyedByItsOwnClickIsSafe) {
    int clicks = 0;
    engine::ui::Button& button = MakeButton("Button", canvas, {540, 960}, {300, 200}, clicks);
    // Added next to the counter from MakeButton, so the click is counted and its button destroyed
    // during the same dispatch. The reference must not be used after that.
    button.onClick.AddListener([this, &button] { engine().Destroy(button.gameObject()); });
    Tap({540, 960});
    Frame();
    EXPECT_EQ(clicks, 1);
    // The same spot again: with the button gone the count has to stay at 1.
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEventsTest, OnlyTheCurrentEventSystemSendsEvents) {
    int clicks = 0;
    MakeButton("Button", canvas, {540, 960}, {300, 200}, clicks);
    auto& second = engine().CreateGameObject("Second").AddComponent<engine::ui::EventSystem>();
    EXPECT_EQ(engine::ui::EventSystem::current(), &second);
    Tap({540, 960});
    // Exactly one click although two event systems exist: the older one must not deliver the tap a
    // second time.
    EXPECT_EQ(clicks, 1);
    // Disabling the newer system makes the fixture's own one current again, without it being
    // re-enabled.
    second.SetEnabled(false);
    EXPECT_EQ(engine::ui::EventSystem::current(), events);
    Tap({540, 960});
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace uitest
