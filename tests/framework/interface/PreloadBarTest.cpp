/*
 * Checks the loading bar in two stages: first the formula for one step, as a plain function with
 * worked numbers, then a PreloadBar component that moves a slider while a scene loads. The
 * component does nothing until loadOp is set. The test holds back the scene's activation to keep
 * the load ready but unfinished, and releases it at the end to see the bar stop.
 */
#include <memory>

#include <gtest/gtest.h>

#include "framework/interface/PreloadBar.h"
#include "platform/engine/SceneLoadOperation.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Slider.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Framework::Interface {
namespace {

TEST(PreloadBarFormulaTest, EasesHalfWayTowardsTheSmallerOfLoadAndTimeScaledSoReadyIsFull) {
    struct Case {
        float bar;
        float load;
        float wait;
        float minimum;
        float next;
    };
    // The next state is half the old bar plus half the target, where the target is the smaller of
    // load and wait / minimum, times 1.1111112. For bar 0.5, load 0.9 and the full time waited,
    // that is 0.25 + 0.5 * 1.0 = 0.75. With a minimum of 0 the load alone counts.
    const Case cases[] = {
        {0.0f, 0.3f, 3.0f, 3.0f, 0.5f * 0.3f * 1.1111112f},  // the load is behind
        {0.0f, 0.9f, 1.5f, 3.0f, 0.5f * 0.5f * 1.1111112f},  // the time is behind
        {0.5f, 0.9f, 3.0f, 3.0f, 0.25f + 0.5f * 0.9f * 1.1111112f},
        {1.0f, 0.9f, 6.0f, 3.0f, 1.0f},  // ready and in time: full
        {0.0f, 0.0f, 0.0f, 3.0f, 0.0f},
        {0.0f, 1.0f, 9.0f, 3.0f, 0.5f * 1.1111112f},                // done reads past full
        {0.2f, 0.6f, 0.0f, 0.0f, 0.1f + 0.5f * 0.6f * 1.1111112f},  // no minimum time
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(PreloadBar::NextBarState(c.bar, c.load, c.wait, c.minimum), c.next, 1e-6f)
            << c.bar << ", " << c.load << ", " << c.wait << ", " << c.minimum;
    }
}

class PreloadBarTest : public testsupport::EngineFixture {
  protected:
    PreloadBarTest() {
        engine().RegisterScene("Game", [this] { engine().CreateGameObject("GameRoot"); });
        engine::GameObject& object = engine().CreateGameObject("Bar");
        slider = &object.AddComponent<engine::ui::Slider>();
        bar = &object.AddComponent<PreloadBar>();
        // The bar has to outlive the switch to "Game", since the test still reads it afterwards.
        engine::DontDestroyOnLoad(object);
    }

    engine::ui::Slider* slider = nullptr;
    PreloadBar* bar = nullptr;
};

TEST_F(PreloadBarTest, TheSliderRisesWithTheLoadAndTheMinimumTime) {
    EXPECT_EQ(PreloadBar::instance.get(), bar);
    Frames(5);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f) << "nothing moves without a load";

    std::shared_ptr<engine::SceneLoadOperation> load = engine().LoadSceneAsync("Game");
    // Without this the scene would switch as soon as it was ready, before the minimum time could
    // be observed.
    load->SetAllowSceneActivation(false);
    bar->loadOp = load;
    bar->minimumLoadTime = 2.0f;
    float previous = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {  // the first second
        Frame();
        EXPECT_GE(slider->value(), previous);
        previous = slider->value();
    }
    // One of two seconds has passed, so the time is the smaller part at 0.5. The tolerance allows
    // for the easing, which trails its target.
    EXPECT_NEAR(slider->value(), 0.5f * 1.1111112f, 0.05f) << "half the time gone";
    // 150 frames in all are 2.5 s; the last half second lets the easing halve the remaining gap
    // about 30 times.
    Frames(90);
    EXPECT_GT(slider->value(), 0.99f) << "full once ready and the minimum time is up";
    EXPECT_LT(bar->loadState, 1.0f);

    load->SetAllowSceneActivation(true);
    Frames(3);
    ASSERT_TRUE(load->isDone());
    // The time waited grows while a load is running, so a value that stands still shows that the
    // bar no longer updates.
    const float waited = bar->wait;
    Frames(10);
    EXPECT_FLOAT_EQ(bar->wait, waited) << "a finished load stops the bar";
}

TEST_F(PreloadBarTest, TheInstanceGoesWithItsObject) {
    engine::Destroy(bar->gameObject());
    Frame();
    EXPECT_FALSE(PreloadBar::instance);
}

}  // namespace
}  // namespace Kestrow::Framework::Interface
