/*
 * Checks an overlay that counts frames over a period, then shows the average rate as text with a
 * colour and reports the figure through a callback. The fixture feeds it a clock held in now, so
 * the rates depend on the times a test plays and not on the machine. Number formatting, colour
 * thresholds and window dragging are checked as well.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/utility/FPS.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Framework::Utility {
namespace {

constexpr float kPeriod = 1.0f;

class FPSTest : public testsupport::EngineFixture {
  protected:
    FPSTest() {
        engine::GameObject& pane = engine::CreateGameObject("Window");
        overlay = &pane.AddComponent<FPS>();
        overlay->window = &pane.AddComponent<engine::ui::RectTransform>();
        text = &engine::CreateGameObject("Figure", &pane).AddComponent<engine::ui::Text>();
        overlay->label = text;
        overlay->clock = [this] { return now; };
        overlay->onSample = [this](const std::string& figure) { samples.push_back(figure); };
        // Periods and frame times that add up exactly in binary.
        overlay->frequency = kPeriod;
        Frame();
    }

    // Frames that each take `seconds` on the overlay's clock, for `total` seconds.
    void Play(double seconds, double total) {
        // The small tolerance keeps a rounding shortfall in spent from adding an extra frame. now
        // moves before Frame(), so the overlay sees the new time within that same frame.
        for (double spent = 0.0; spent < total - 1e-9; spent += seconds) {
            now += seconds;
            Frame();
        }
    }

    double now = 100.0;
    FPS* overlay = nullptr;
    engine::ui::Text* text = nullptr;
    std::vector<std::string> samples;
};

TEST_F(FPSTest, EachPeriodShowsItsAverageRateInItsColour) {
    struct Case {
        const char* label;
        double frameSeconds;
        std::string shown;
        glm::vec4 colour;
    };
    // Each case fills exactly one period: 64, 16 or 8 frames in 1 s. Yellow marks the slowest band
    // and red the middle one, so 8 is yellow while 16 is red.
    const Case cases[] = {
        {"smooth", 1.0 / 64.0, "64.0", FPS::kGreen},
        {"struggling", 1.0 / 16.0, "16.0", FPS::kRed},
        {"crawling", 1.0 / 8.0, "8.0", FPS::kYellow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        samples.clear();
        Play(c.frameSeconds, kPeriod);
        ASSERT_EQ(samples.size(), 1U);
        EXPECT_EQ(samples[0], c.shown);
        EXPECT_EQ(text->text(), c.shown + " FPS");
        EXPECT_EQ(text->color(), c.colour);
        EXPECT_EQ(overlay->frames, 0) << "a new period starts from nothing";
    }
}

TEST(FPSColourTest, GreenFromThirtyRedAboveTenYellowBelow) {
    struct Case {
        float rate;
        glm::vec4 colour;
    };
    // The pairs sit on both sides of each threshold: 30.0 is still green and 29.9 is red, while
    // 10.0 itself already counts as yellow.
    const Case cases[] = {
        {120.0f, FPS::kGreen}, {30.0f, FPS::kGreen},  {29.9f, FPS::kRed},
        {10.1f, FPS::kRed},    {10.0f, FPS::kYellow}, {0.5f, FPS::kYellow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(FPS::ColorFor(c.rate), c.colour);
    }
}

TEST_F(FPSTest, DecimalsAreClampedAndColourCanBeOff) {
    // A negative count is treated as zero, which drops the decimal point too. Further down, 40 is
    // cut to ten decimals.
    overlay->nbDecimal = -3;
    overlay->updateColor = false;
    Play(1.0 / 16.0, kPeriod);
    EXPECT_EQ(text->text(), "16 FPS");
    EXPECT_EQ(text->color(), FPS::kWhite);
    EXPECT_EQ(overlay->color, FPS::kRed) << "the colour is still worked out";

    overlay->nbDecimal = 40;
    Play(1.0 / 16.0, kPeriod);
    EXPECT_EQ(samples.back(), "16.0000000000");
}

TEST_F(FPSTest, TheWindowFollowsADragOnlyWhenAllowed) {
    overlay->window->SetAnchoredPosition({30.0f, -30.0f});
    engine::ui::PointerEventData drag;
    drag.delta = {12.0f, -8.0f};
    overlay->OnDrag(drag);
    // The drag's delta is added as it stands: 30 + 12 = 42 and -30 - 8 = -38. With dragging off,
    // the same event must leave this position alone.
    EXPECT_EQ(overlay->window->anchoredPosition(), glm::vec2(42.0f, -38.0f));
    overlay->allowDrag = false;
    overlay->OnDrag(drag);
    EXPECT_EQ(overlay->window->anchoredPosition(), glm::vec2(42.0f, -38.0f));
}

}  // namespace
}  // namespace Kestrow::Framework::Utility
