/*
 * Checks the guard that closes a panel's canvas group after a button press, so that a quick second
 * press is lost, and opens it again once the ignore time is over. The fixture builds a panel,
 * presses its button directly and moves time on in whole frames, then reads the click count and
 * the two input flags of the group. Other tests cover a guard disabled while the group is closed
 * and a guard whose panel has no group.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "framework/interface/ButtonClickSpamPrevention.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Framework::Interface {
namespace {

// A panel with a canvas group and the guard, a button below it counting its clicks.
class ButtonClickSpamPreventionTest : public testsupport::EngineFixture {
  protected:
    // Each call makes a new panel and points group and button at it. The click count carries over,
    // so a test that builds more than one panel and checks the count sets it to zero itself.
    ButtonClickSpamPrevention& Create() {
        engine::GameObject& panel = engine().CreateGameObject("Panel");
        group = &panel.AddComponent<engine::ui::CanvasGroup>();
        engine::GameObject& buttonObject = engine().CreateGameObject("Button", &panel);
        buttonObject.AddComponent<engine::ui::Image>();
        button = &buttonObject.AddComponent<engine::ui::Button>();
        button->onClick.AddListener([this] { ++clicks; });
        ButtonClickSpamPrevention& guard = panel.AddComponent<ButtonClickSpamPrevention>();
        Frame();
        return guard;
    }

    // Rounds to the nearest frame, since a quotient just under a whole number would lose a frame
    // if it were cut off.
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }
    // This and the next are not opposites: a group with only one flag changed fails both, so a
    // half-closed group can't pass for either state.
    bool TakesInput() const { return group->interactable() && group->blocksRaycasts(); }
    bool TakesNoInput() const { return !group->interactable() && !group->blocksRaycasts(); }

    engine::ui::CanvasGroup* group = nullptr;
    engine::ui::Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonClickSpamPreventionTest, ASecondPressWithinTheIgnoreTimeIsIgnored) {
    struct Case {
        double after;
        int clicks;
    };
    // These bracket the default ignore time between 0.25 and 0.35 seconds. With 0.0 no frame runs,
    // so both presses fall in the same frame.
    const Case cases[] = {{0.0, 1}, {0.1, 1}, {0.25, 1}, {0.35, 2}, {1.0, 2}};
    for (const Case& c : cases) {
        ButtonClickSpamPrevention& guard = Create();
        clicks = 0;
        button->Click();
        // The press that closes the group is itself still counted.
        EXPECT_EQ(clicks, 1) << c.after;
        EXPECT_TRUE(TakesNoInput()) << c.after;
        Seconds(c.after);
        button->Click();
        EXPECT_EQ(clicks, c.clicks) << c.after;
        engine::Destroy(guard.gameObject());
        Frame();
    }
}

TEST_F(ButtonClickSpamPreventionTest, TheGroupTakesInputAgainAfterTheIgnoreTime) {
    const float durations[] = {0.3f, 1.0f};
    for (const float duration : durations) {
        ButtonClickSpamPrevention& guard = Create();
        // Set after the guard has been through a frame, so this also shows that the duration is
        // not fixed at creation.
        guard.clickIgnoreDuration = duration;
        EXPECT_TRUE(TakesInput());
        button->Click();
        // Looks on both sides of the end: for 0.3 the group must be closed at 0.25 seconds and
        // open at 0.35.
        Seconds(static_cast<double>(duration) - 0.05);
        EXPECT_TRUE(TakesNoInput()) << duration;
        Seconds(0.1);
        EXPECT_TRUE(TakesInput()) << duration;
        engine::Destroy(guard.gameObject());
        Frame();
    }
}

TEST_F(ButtonClickSpamPreventionTest, DisablingTheGuardKeepsItClosedUntilEnabledAgain) {
    ButtonClickSpamPrevention& guard = Create();
    clicks = 0;
    button->Click();
    Seconds(0.1);
    // Disabled 0.1 seconds after the press, while the group is still closed, so the restore has
    // yet to come.
    guard.SetEnabled(false);
    Seconds(1.0);
    EXPECT_TRUE(TakesNoInput()) << "the pending restore was called off";
    button->Click();
    EXPECT_EQ(clicks, 1);
    guard.SetEnabled(true);
    // No frame runs after enabling, so the group must open within the call itself.
    EXPECT_TRUE(TakesInput());
    button->Click();
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonClickSpamPreventionTest, AGuardWithoutAGroupSaysSoAndLeavesTheButtonAlone) {
    engine::GameObject& panel = engine().CreateGameObject("Bare");
    engine::GameObject& buttonObject = engine().CreateGameObject("Button", &panel);
    engine::ui::Button& lone = buttonObject.AddComponent<engine::ui::Button>();
    int count = 0;
    lone.onClick.AddListener([&count] { ++count; });
    // Capture has to begin before the guard is added, because the warning is expected during
    // AddComponent, with no frame in between.
    engine::LogCapture captured;
    panel.AddComponent<ButtonClickSpamPrevention>();
    EXPECT_EQ(captured.Count("has no canvas group", engine::LogLevel::Warning), 1u);
    lone.Click();
    lone.Click();
    EXPECT_EQ(count, 2);
}

}  // namespace
}  // namespace Kestrow::Framework::Interface
