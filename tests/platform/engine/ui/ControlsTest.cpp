/*
 * Checks a toggle and a slider, both through direct calls and through simulated pointer input.
 * ControlsTest supplies one canvas, and SliderTest builds a complete slider on it before its tests
 * run. A listener appends each notification to a `heard` vector, which is cleared just before the
 * step being checked, so its contents show exactly what that step announced. The table cases share
 * one control, so each case first puts it into a known state without notifying.
 */
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Toggle.h"
#include "tests/platform/engine/ui/PointerFixture.h"

namespace uitest {
namespace {

class ControlsTest : public PointerFixture {
  protected:
    // The reference is bound in the initialiser list because a reference member cannot be set
    // later. PointerFixture, as the base, is already constructed when MakeCanvas runs.
    ControlsTest() : canvas(MakeCanvas("Canvas")) {}

    engine::GameObject& canvas;
};

TEST_F(ControlsTest, ToggleTellsItsListenersOnlyWhenAskedTo) {
    enum class Op { Set, SetWithoutNotify, Click, Tap };
    struct Case {
        std::string name;
        bool start;
        Op op;
        bool value;  // for Set and SetWithoutNotify
        bool interactable;
        bool end;
        std::vector<bool> heard;
    };
    const Case cases[] = {
        {"set on from off", false, Op::Set, true, true, true, {true}},
        {"set off from on", true, Op::Set, false, true, false, {false}},
        {"set to what it is", true, Op::Set, true, true, true, {}},
        {"quietly on", false, Op::SetWithoutNotify, true, true, true, {}},
        {"quietly off", true, Op::SetWithoutNotify, false, true, false, {}},
        {"click flips", true, Op::Click, false, true, false, {false}},
        {"click refused when not interactable", true, Op::Click, false, false, true, {}},
        {"tap flips", false, Op::Tap, false, true, true, {true}},
        {"tap swallowed when not interactable", false, Op::Tap, false, false, false, {}},
    };
    engine::ui::Image& background = MakeImage("Toggle", canvas, {540, 960}, {200, 200});
    auto& toggle = background.gameObject().AddComponent<engine::ui::Toggle>();
    // The check sits in the middle of the 200 x 200 background, so a tap at (540, 960) lands on
    // both images.
    engine::ui::Image& check = MakeImage("Check", background.gameObject(), {100, 100}, {80, 80});
    // With the check out of ray casting, the tap's topmost target is the background that carries
    // the toggle.
    check.SetRaycastTarget(false);
    toggle.graphic = &check;
    std::vector<bool> heard;
    toggle.onValueChanged.AddListener([&heard](bool on) { heard.push_back(on); });
    for (const Case& c : cases) {
        // The start state goes in quietly and `heard` is cleared after it, so leftovers from the
        // previous case, including a refused interaction, cannot show up in this one.
        toggle.SetInteractable(true);
        toggle.SetIsOnWithoutNotify(c.start);
        toggle.SetInteractable(c.interactable);
        heard.clear();
        switch (c.op) {
            case Op::Set:
                toggle.SetIsOn(c.value);
                break;
            case Op::SetWithoutNotify:
                toggle.SetIsOnWithoutNotify(c.value);
                break;
            case Op::Click:
                toggle.Click();
                break;
            case Op::Tap:
                Tap({540, 960});
                break;
        }
        EXPECT_EQ(toggle.isOn(), c.end) << c.name;
        EXPECT_EQ(heard, c.heard) << c.name;
        // The graphic has to follow quiet changes as well, so this is checked whether or not a
        // listener was called.
        EXPECT_EQ(check.enabled(), c.end) << c.name << ": the checkmark shows the state";
    }
}

class SliderTest : public ControlsTest {
  protected:
    SliderTest() {
        // A bar 800 x 40 from x = 140 to 940 at y = 960, with a fill and a handle in it.
        engine::ui::Image& bar = MakeImage("Slider", canvas, {540, 960}, {800, 40});
        slider = &bar.gameObject().AddComponent<engine::ui::Slider>();
        // The fill's zero size delta with anchors from (0, 0) to (1, 1) stretches it over the bar.
        // The slider then shortens it by moving the right anchor.
        engine::ui::RectTransform& fill =
            MakeRect("Fill", bar.gameObject(), glm::vec2(0.0f), {0, 0}, {0, 0});
        fill.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        engine::ui::RectTransform& handle =
            MakeRect("Handle", bar.gameObject(), glm::vec2(0.5f), {0, 0}, {40, 40});
        slider->fillRect = &fill;
        slider->handleRect = &handle;
        slider->onValueChanged.AddListener([this](float v) { heard.push_back(v); });
    }

    // Points at the component added in the constructor and does not own it.
    engine::ui::Slider* slider = nullptr;
    std::vector<float> heard;
};

TEST_F(SliderTest, ValuesAreClampedRoundedAndToldOnlyWhenAskedTo) {
    struct Case {
        std::string name;
        float minValue;
        float maxValue;
        bool wholeNumbers;
        bool notify;
        float set;
        float value;
        // The value's share of the range: 4 in 0 to 10 gives 0.4. An empty range gives 0 instead
        // of dividing zero by zero.
        float normalized;
        bool told;
    };
    const Case cases[] = {
        {"inside the range", 0, 1, false, true, 0.25f, 0.25f, 0.25f, true},
        {"quietly", 0, 1, false, false, 0.75f, 0.75f, 0.75f, false},
        {"above the range", 0, 10, false, true, 12, 10, 1, true},
        {"below the range: still at the minimum", 5, 10, false, true, -3, 5, 0, false},
        {"rounded", 0, 10, true, true, 3.6f, 4, 0.4f, true},
        {"not a number", 2, 10, false, true, std::numeric_limits<float>::quiet_NaN(), 2, 0, false},
        {"an empty range", 3, 3, false, true, 7, 3, 0, false},
    };
    for (const Case& c : cases) {
        slider->minValue = c.minValue;
        slider->maxValue = c.maxValue;
        slider->wholeNumbers = c.wholeNumbers;
        // The limits must be in place first, so that -1000 is clamped to the new minimum. That
        // start explains the silent cases: in 5 to 10 the value is already 5, and setting -3
        // clamps to 5 again, which is no change.
        slider->SetValueWithoutNotify(-1000.0f);
        heard.clear();
        if (c.notify) {
            slider->SetValue(c.set);
        } else {
            slider->SetValueWithoutNotify(c.set);
        }
        EXPECT_FLOAT_EQ(slider->value(), c.value) << c.name;
        EXPECT_FLOAT_EQ(slider->normalizedValue(), c.normalized) << c.name;
        EXPECT_EQ(heard.size(), c.told ? 1u : 0u) << c.name;
        EXPECT_FLOAT_EQ(slider->fillRect->anchorMax().x, c.normalized) << c.name;
        EXPECT_FLOAT_EQ(slider->handleRect->anchorMin().x, c.normalized) << c.name;
        // Setting the same value again tells nobody.
        heard.clear();
        // The comparison is made after clamping and rounding: a second 12 in 0 to 10 becomes 10
        // again and counts as unchanged.
        slider->SetValue(c.set);
        EXPECT_TRUE(heard.empty()) << c.name;
    }
}

TEST_F(SliderTest, PressingAndDraggingSetTheValueFromThePointer) {
    slider->minValue = 0;
    slider->maxValue = 100;
    // The bar starts at x = 140 and is 800 wide, so 200 pixels in is a quarter of it, or 25 in 0
    // to 100.
    Press({140 + 200, 960});
    EXPECT_NEAR(slider->value(), 25.0f, 1e-3f);
    MoveTo({140 + 600, 970});
    EXPECT_NEAR(slider->value(), 75.0f, 1e-3f);
    // Far past the bar's right end at 940 the drag still controls the slider, and the value stops
    // at the maximum.
    MoveTo({2000, 970});
    EXPECT_FLOAT_EQ(slider->value(), 100.0f);
    Release();
    // Calling back() on an empty vector is undefined, so the test must stop here if nothing was
    // heard.
    ASSERT_FALSE(heard.empty());
    EXPECT_FLOAT_EQ(heard.back(), 100.0f);

    slider->SetInteractable(false);
    // If this gesture were accepted, the press would give 0 and the drag 50, so an unchanged 100
    // shows that both were refused.
    Press({140, 960});
    MoveTo({140 + 400, 960});
    Release();
    EXPECT_FLOAT_EQ(slider->value(), 100.0f);
}

}  // namespace
}  // namespace uitest
