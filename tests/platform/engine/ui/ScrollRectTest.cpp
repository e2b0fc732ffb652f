/*
 * Drives a scroll view with a scripted pointer and checks where its content ends up, at what
 * speed, and which clicks and listener calls result. The fixture builds one vertical view for the
 * tests, and the last test adds a horizontal one beside it. Pointer input and velocity take effect
 * only when a frame runs, so each test alternates an action with one or more frames and then reads
 * the content's anchored position. Setting a normalised position moves the content at once,
 * without a frame. Cases in a loop share the same view, so they put the content back and stop it
 * before they begin.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/time/Time.h"
#include "platform/engine/ui/EventTrigger.h"
#include "platform/engine/ui/RectMask.h"
#include "platform/engine/ui/ScrollRect.h"
#include "tests/platform/engine/ui/PointerFixture.h"

namespace uitest {
namespace {

using engine::ui::ScrollRect;

// A vertical scroll view 600 x 400 at the centre of the screen (x 240..840, y 760..1160) on
// content 600 x 4000 pinned by its top edge: the content's y runs from 0 (top showing) to 3600
// (bottom showing). A button sits on the content near its top.
class ScrollRectTest : public PointerFixture {
  protected:
    // The content's height less the view's: 4000 - 400.
    static constexpr float kRange = 3600.0f;

    // The content's anchor is the middle of the view's top edge, so an anchored y of 0 shows its
    // top. The button's centre lies 100 below that top, at reference (540, 1060) while y is 0, and
    // covers y 1000 to 1120. Presses at y 960 or 900 therefore miss it.
    ScrollRectTest() {
        engine::GameObject& canvas = MakeCanvas("Canvas");
        engine::ui::Image& view = MakeImage("View", canvas, {540, 960}, {600, 400});
        view.gameObject().AddComponent<engine::ui::RectMask>();
        scroll = &view.gameObject().AddComponent<ScrollRect>();
        content = &MakeRect("Content", view.gameObject(), {0.5f, 1.0f}, {0, 0}, {600, 4000});
        content->gameObject().AddComponent<engine::ui::Image>();
        scroll->content = content;
        scroll->horizontal = false;
        button =
            &MakeButton("Button", content->gameObject(), {300, 4000 - 100}, {300, 120}, clicks);
        // Listens before the first frame runs, so a test that counts reports has to clear the list
        // first.
        scroll->onValueChanged.AddListener([this](glm::vec2 p) { positions.push_back(p); });
        Frame();
    }

    float y() const { return content->anchoredPosition().y; }
    // Drags by `distance` reference pixels up in `steps` frames, then holds still for `hold`.
    void DragUp(glm::vec2 from, float distance, int steps, int hold = 0) {
        // The pointer stays down on return, so a test can look at the view in mid-drag. The caller
        // must call Release().
        Press(from);
        DragTo(from, from + glm::vec2(0, distance), steps);
        for (int i = 0; i < hold; ++i) {
            Frame();
        }
    }

    ScrollRect* scroll = nullptr;
    engine::ui::RectTransform* content = nullptr;
    engine::ui::Button* button = nullptr;
    int clicks = 0;
    // Normalised positions in the order the view reported them.
    std::vector<glm::vec2> positions;
};

TEST_F(ScrollRectTest, DraggingMovesTheContentUnderTheFinger) {
    struct Case {
        std::string name;
        ScrollRect::MovementType movement;
        float distance;
        float expectedY;
    };
    // Pulling past the top edge: elastic gives way less and less, clamped not at all.
    const float rubber = -(1.0f - 1.0f / (200.0f * 0.55f / 400.0f + 1.0f)) * 400.0f;
    // The elastic pull of 200 works out as 200 * 0.55 / 400 + 1 = 1.275, then (1 - 1 / 1.275) *
    // 400, so the content gives about 86.3 instead of 200. Inside the bounds a drag moves the
    // content one for one, whatever the type.
    const Case cases[] = {
        {"elastic, inside", ScrollRect::MovementType::Elastic, 300, 300},
        {"clamped, inside", ScrollRect::MovementType::Clamped, 300, 300},
        {"unrestricted, past the top", ScrollRect::MovementType::Unrestricted, -200, -200},
        {"elastic, past the top", ScrollRect::MovementType::Elastic, -200, rubber},
        {"clamped, past the top", ScrollRect::MovementType::Clamped, -200, 0},
    };
    for (const Case& c : cases) {
        // The case before was let go while moving, so both its place and its remaining speed have
        // to be cleared.
        content->SetAnchoredPosition({0, 0});
        scroll->StopMovement();
        scroll->movementType = c.movement;
        DragUp({540, 960}, c.distance, 10);
        EXPECT_TRUE(scroll->dragging()) << c.name;
        // Read before the release, since an elastic view starts back towards its bounds once let
        // go.
        EXPECT_NEAR(y(), c.expectedY, 0.01f) << c.name;
        Release();
        EXPECT_FALSE(scroll->dragging()) << c.name;
    }
}

// The finger covers 60 pixels a frame and is let go without a pause, so the view keeps the drag's
// speed. The glide starts near y 300, far from the bottom at 3600, so no edge disturbs the decay
// being measured.
TEST_F(ScrollRectTest, AFlingGlidesOnAndSlowsByTheDecelerationRate) {
    DragUp({540, 900}, 300, 5);
    Release();
    const float released = scroll->velocity().y;
    const float at = y();
    EXPECT_GT(released, 1000.0f);
    Frames(60);
    // One second of gliding keeps decelerationRate of the speed.
    EXPECT_NEAR(scroll->velocity().y / released, scroll->decelerationRate, 1e-3f);
    EXPECT_GT(y(), at + 300.0f);
    Frames(600);
    // Multiplying by a rate only approaches zero, so this exact comparison demands that the view
    // cuts a very small speed to nothing. The unchanged y afterwards confirms that it is at rest.
    EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f));
    const float rest = y();
    Frame();
    EXPECT_EQ(y(), rest);
}

// The same drag as in the fling test, so the missing glide can only come from the inertia switch.
TEST_F(ScrollRectTest, WithoutInertiaTheContentStopsWhenLetGo) {
    scroll->inertia = false;
    DragUp({540, 900}, 300, 5);
    Release();
    const float at = y();
    Frames(10);
    EXPECT_EQ(y(), at);
    EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f));
}

// Relies on elastic being the view's default movement type, as the test does not set it.
TEST_F(ScrollRectTest, ElasticContentSpringsBackInsideItsBounds) {
    struct Case {
        std::string name;
        float start;
        float distance;
        float rest;
    };
    const Case cases[] = {
        {"pulled past the top", 0, -200, 0},
        {"pushed past the bottom", kRange, 250, kRange},
    };
    for (const Case& c : cases) {
        content->SetAnchoredPosition({0, c.start});
        scroll->StopMovement();
        // Holding for 30 frames shows that the spring does not pull while the finger is down: the
        // content must still be more than 50 outside. By the elastic formula a pull of 200 leaves
        // it about 86 out, and one of 250 about 102.
        DragUp({540, 960}, c.distance, 10, 30);
        EXPECT_GT(std::abs(y() - c.rest), 50.0f) << c.name;
        Release();
        Frames(60);
        EXPECT_NEAR(y(), c.rest, 0.01f) << c.name;
        // Exactly zero, so the spring has to finish and not keep creeping towards the edge.
        EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f)) << c.name;
    }
}

TEST_F(ScrollRectTest, ClampedContentNeverLeavesItsBounds) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->SetVelocity({0, 100000});
    // At this speed a frame covers well over a thousand pixels, so the bottom is reached within a
    // few frames. Checking after every frame also catches an overshoot that a later frame would
    // correct.
    for (int i = 0; i < 120; ++i) {
        Frame();
        ASSERT_LE(y(), kRange + 1e-3f);
    }
    EXPECT_NEAR(y(), kRange, 1e-3f);
    // A drag further in the same direction must not move the content past the edge either.
    DragUp({540, 960}, 300, 5);
    EXPECT_NEAR(y(), kRange, 1e-3f);
    Release();
}

TEST_F(ScrollRectTest, VelocityIsReadableAndSettableByCode) {
    // Unscaled time: a paused game still scrolls its menus.
    engine::Time::SetTimeScale(0.0f);
    content->SetAnchoredPosition({0, 1000});
    scroll->SetVelocity({500, 600});
    Frame();
    // The speed is reduced first and the content then moves by the reduced speed, which is why the
    // expected step of roughly 10 pixels carries the decay factor too.
    const float decay = std::pow(scroll->decelerationRate, static_cast<float>(kFrame));
    EXPECT_NEAR(scroll->velocity().y, 600.0f * decay, 1e-2f);
    EXPECT_NEAR(y(), 1000.0f + 600.0f * decay * static_cast<float>(kFrame), 1e-2f);
    // The locked axis neither moves nor keeps a speed.
    EXPECT_EQ(scroll->velocity().x, 0.0f);
    EXPECT_EQ(content->anchoredPosition().x, 0.0f);
    // Scaled by code, as page snapping does.
    scroll->SetVelocity(scroll->velocity() * 0.5f);
    const float before = y();
    Frame();
    // Half of 600 * decay is 300 * decay, and the second frame reduces it once more, hence decay
    // twice.
    EXPECT_NEAR(y() - before, 300.0f * decay * decay * static_cast<float>(kFrame), 1e-2f);
    scroll->StopMovement();
    const float stopped = y();
    Frame();
    EXPECT_EQ(y(), stopped);
    // The time scale is static, so it has to be put back for whatever runs next.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(ScrollRectTest, NormalisedPositionsMapToTheContentsPlace) {
    struct Case {
        float normalized;
        float y;
    };
    // Normalised 1 is the top and 0 the bottom, against the direction of y: y = (1 - n) * 3600, so
    // 0.25 gives 2700.
    const Case cases[] = {
        {1.0f, 0.0f}, {0.0f, kRange}, {0.5f, kRange / 2}, {0.25f, kRange * 0.75f}};
    for (const Case& c : cases) {
        scroll->SetVerticalNormalizedPosition(c.normalized);
        EXPECT_NEAR(y(), c.y, 0.01f) << c.normalized;
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.normalized, 1e-5f) << c.normalized;
        EXPECT_NEAR(scroll->normalizedPosition().y, c.normalized, 1e-5f) << c.normalized;
    }
    // The view tells its listeners where it is whenever it moved.
    positions.clear();
    // Differs from the last case's 0.25, so there is a move to report. The report comes with the
    // next frame, and a frame without movement adds none.
    scroll->SetVerticalNormalizedPosition(0.5f);
    Frame();
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_NEAR(positions[0].y, 0.5f, 1e-5f);
    Frame();
    EXPECT_EQ(positions.size(), 1u);
}

TEST_F(ScrollRectTest, ADragStartedOnAButtonMovesTheViewAndDoesNotClick) {
    struct Case {
        std::string name;
        bool triggerOnButton;  // an event trigger listening for the press only
    };
    const Case cases[] = {{"plain button", false}, {"button with a press trigger", true}};
    int presses = 0;
    // The trigger stays on the button once added, so the plain case has to come first.
    for (const Case& c : cases) {
        if (c.triggerOnButton) {
            button->gameObject().AddComponent<engine::ui::EventTrigger>().AddListener(
                engine::ui::EventTriggerType::PointerDown,
                [&presses](engine::ui::PointerEventData&) { ++presses; });
        }
        content->SetAnchoredPosition({0, 0});
        scroll->StopMovement();
        clicks = 0;
        // Taken after the content is back at 0, because the button travels with it. The result is
        // in window pixels with y down, and the next line turns it back into reference pixels for
        // Press.
        const glm::vec2 onButton = engine::ui::UiSystem::WindowCenterOf(
            *button->GetComponent<engine::ui::RectTransform>());
        const glm::vec2 from(onButton.x, 1920.0f - onButton.y);
        Press(from);
        EXPECT_TRUE(button->isPressed()) << c.name;
        // The view takes the press over from the button during the drag. The content still follows
        // the whole 200, so the movement before the takeover is not lost.
        DragTo(from, from + glm::vec2(0, 200), 8);
        EXPECT_FALSE(button->isPressed()) << c.name;
        EXPECT_NEAR(y(), 200.0f, 0.01f) << c.name;
        Release();
        EXPECT_EQ(clicks, 0) << c.name;
        EXPECT_GT(scroll->velocity().y, 0.0f) << c.name;
    }
    // One press from the second case alone: the trigger sees its own event, yet does not keep the
    // drag from the view.
    EXPECT_EQ(presses, 1);
}

// The tap lands on the button's centre, 100 below the view's top edge at 1160.
TEST_F(ScrollRectTest, ATapOnAButtonInsideClicksWithoutScrolling) {
    Tap({540, 1160 - 100});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(y(), 0.0f);
}

TEST_F(ScrollRectTest, PressingAGlidingViewStopsIt) {
    content->SetAnchoredPosition({0, 1000});
    scroll->SetVelocity({0, 2000});
    Frame();
    // The content has already moved beyond y 1000, so the button is far above the view and the
    // press lands on the content itself.
    Press({540, 900});
    const float held = y();
    Frames(10);
    EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f));
    EXPECT_EQ(y(), held);
    Release();
}

TEST_F(ScrollRectTest, ContentOutsideTheViewIsCutFromDrawAndHitTest) {
    // The content reaches far below the view; below it nothing is hit.
    EXPECT_EQ(engine::ui::UiSystem::RaycastTopmost(Window({540, 700})), nullptr);
    // The two points lie on either side of the view's bottom edge at y 760. The content covers
    // both, so only the mask tells them apart.
    EXPECT_NE(engine::ui::UiSystem::RaycastTopmost(Window({540, 800})), nullptr);
    const engine::ui::UiDrawList& drawn = Draw();
    ASSERT_FALSE(drawn.commands.empty());
    bool clipped = false;
    for (const engine::ui::UiDrawCommand& command : drawn.commands) {
        if (command.clip) {
            clipped = true;
            // Window y grows down, so the smaller corner is the view's top left: (240, 760), with
            // (840, 1160) opposite.
            EXPECT_EQ(command.clipMin, Window({240, 1160}));
            EXPECT_EQ(command.clipMax, Window({840, 760}));
        }
    }
    // Without this the loop would pass even if no command carried a clip.
    EXPECT_TRUE(clipped);
}

// Pages side by side, as the level select has them: a view 600 wide on a strip 3000 wide
// pinned by its left edge; the strip's x runs from 0 (first page) to -2400 (last).
TEST_F(ScrollRectTest, HorizontalViewsScrollAlongX) {
    content->gameObject().SetActive(false);
    engine::GameObject& canvas = *engine().Find("Canvas");
    engine::ui::Image& view = MakeImage("Pages", canvas, {540, 400}, {600, 300});
    view.gameObject().AddComponent<engine::ui::RectMask>();
    auto& pages = view.gameObject().AddComponent<ScrollRect>();
    engine::ui::RectTransform& strip =
        MakeRect("Strip", view.gameObject(), {0.0f, 0.5f}, {0, 0}, {3000, 300});
    strip.gameObject().AddComponent<engine::ui::Image>();
    pages.content = &strip;
    pages.vertical = false;
    Frame();
    struct Case {
        float normalized;
        float x;
    };
    // x = -2400 * n. The 0.5 case has to stay last, because the drag below starts from its -1200.
    const Case cases[] = {{0.0f, 0.0f}, {1.0f, -2400.0f}, {0.5f, -1200.0f}};
    for (const Case& c : cases) {
        pages.SetHorizontalNormalizedPosition(c.normalized);
        EXPECT_NEAR(strip.anchoredPosition().x, c.x, 0.01f) << c.normalized;
        EXPECT_NEAR(pages.horizontalNormalizedPosition(), c.normalized, 1e-5f) << c.normalized;
    }
    Press({540, 400});
    // 300 to the left takes the strip from -1200 to -1500. The 20 upwards must have no effect, as
    // vertical scrolling is off.
    DragTo({540, 400}, {240, 420}, 6);
    EXPECT_NEAR(strip.anchoredPosition().x, -1500.0f, 0.01f);
    EXPECT_EQ(strip.anchoredPosition().y, 0.0f);
    Release();
    EXPECT_LT(pages.velocity().x, -1000.0f);
    EXPECT_EQ(pages.velocity().y, 0.0f);
}

}  // namespace
}  // namespace uitest
