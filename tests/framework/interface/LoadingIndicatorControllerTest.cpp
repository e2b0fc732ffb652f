/*
 * Checks the loading indicator's show and hide cycle. Showing activates the spinner and plays its
 * tweens forwards, while hiding clears the showing flag at once, plays the tweens backwards and
 * only then deactivates the spinner. A show also starts a timer that hides the indicator if nobody
 * else does. The later tests overlap these delayed actions to prove that a new show or hide calls
 * off what an earlier one left pending.
 */
#include <cmath>

#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include "framework/interface/LoadingIndicatorController.h"
#include "platform/engine/World.h"
#include "platform/tween/TweenAnimation.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Framework::Interface {
namespace {

constexpr double kTweenSeconds = 0.25;

// The controller on a root, its spinner below it (inactive until shown) scaling in over
// kTweenSeconds.
class LoadingIndicatorControllerTest : public testsupport::EngineFixture {
  protected:
    // The time limit is set after the controller is added but before any show, which is when it
    // first matters.
    LoadingIndicatorController& Create(float maxTimeShown = 3.0f) {
        engine::GameObject& root = engine().CreateGameObject("Indicator");
        engine::GameObject& spinner = engine().CreateGameObject("Spinner", &root);
        tween::TweenAnimation::Settings scaleIn;
        scaleIn.type = tween::TweenAnimationType::Scale;
        scaleIn.from = glm::vec4(0.0f);
        // Scaling starts from zero whatever the spinner's own scale is, so a size below 1 shows
        // that a tween is part way.
        scaleIn.useFrom = true;
        scaleIn.to = glm::vec4(1.0f);
        scaleIn.duration = static_cast<float>(kTweenSeconds);
        // The tween must wait for the controller, which plays it in either direction.
        scaleIn.autoplay = false;
        tween::TweenAnimation& animation = spinner.AddComponent<tween::TweenAnimation>(scaleIn);
        spinner.SetActive(false);
        LoadingIndicatorController& controller = root.AddComponent<LoadingIndicatorController>();
        controller.indicatorObject = &spinner;
        controller.openCloseAnimations.emplace_back(&animation);
        controller.maxTimeShown = maxTimeShown;
        spinnerObject = &spinner;
        return controller;
    }

    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }
    bool SpinnerActive() const { return spinnerObject->activeSelf(); }

    engine::GameObject* spinnerObject = nullptr;
};

TEST_F(LoadingIndicatorControllerTest, ShowingBringsTheSpinnerInWithItsTweens) {
    LoadingIndicatorController& controller = Create();
    Frame();
    EXPECT_EQ(&LoadingIndicatorController::Instance(), &controller);
    controller.ShowIndicator();
    // Active as soon as the call returns, since the tween needs a visible object to scale.
    EXPECT_TRUE(SpinnerActive());
    EXPECT_TRUE(controller.showing);
    Seconds(kTweenSeconds + 0.1);
    EXPECT_NEAR(spinnerObject->transform().localScale().x, 1.0f, 1e-4f);
}

TEST_F(LoadingIndicatorControllerTest, NobodyHidingItHidesItselfAfterMaxTimeShown) {
    const float times[] = {3.0f, 1.0f};
    for (const float maxTime : times) {
        LoadingIndicatorController& controller = Create(maxTime);
        Frame();
        controller.ShowIndicator();
        // For a limit of 3 seconds this looks at 2.9 and then at 3.1, on either side of the
        // self-hide.
        Seconds(static_cast<double>(maxTime) - 0.1);
        EXPECT_TRUE(controller.showing) << maxTime;
        Seconds(0.2);
        EXPECT_FALSE(controller.showing) << maxTime;
        EXPECT_TRUE(SpinnerActive()) << "its tweens play backwards first";
        // About 0.1 seconds into a closing tween of 0.25, so the scale has left 1 but the spinner
        // is not yet switched off.
        EXPECT_LT(spinnerObject->transform().localScale().x, 1.0f);
        Seconds(kTweenSeconds + 0.05);
        EXPECT_FALSE(SpinnerActive()) << maxTime;
        engine::Destroy(controller.gameObject());
        Frame();
    }
}

TEST_F(LoadingIndicatorControllerTest, HidingEarlyCancelsTheSelfHide) {
    LoadingIndicatorController& controller = Create(3.0f);
    Frame();
    controller.ShowIndicator();
    Seconds(1.0);
    controller.HideIndicator();
    EXPECT_FALSE(controller.showing);
    Seconds(kTweenSeconds + 0.05);
    EXPECT_FALSE(SpinnerActive());
    // A second hide must not start the closing tweens again or bring the spinner back.
    controller.HideIndicator();
    EXPECT_FALSE(SpinnerActive()) << "hiding a hidden indicator does nothing";
    // Runs to about 4.3 seconds after the show, past the 3 second mark where the cancelled timer
    // would have fired.
    Seconds(3.0);
    EXPECT_FALSE(SpinnerActive());
}

TEST_F(LoadingIndicatorControllerTest, ShowingAgainOutlivesTheEarlierHideAndTimer) {
    LoadingIndicatorController& controller = Create(3.0f);
    Frame();
    controller.ShowIndicator();
    Seconds(1.0);
    controller.HideIndicator();
    // Shorter than the closing tween, so the second show arrives while the switch-off from the
    // hide is still pending.
    Seconds(0.1);
    controller.ShowIndicator();
    // The hide came at 1.0 seconds and would have switched the spinner off near 1.25. This runs to
    // 1.45, so a switch-off left pending would have struck by now.
    Seconds(kTweenSeconds + 0.1);
    EXPECT_TRUE(SpinnerActive()) << "the hide's switch-off was called off";
    EXPECT_TRUE(controller.showing);

    Seconds(2.0);  // 3.45 s after the first show, 2.35 s after the second
    EXPECT_TRUE(controller.showing) << "only the latest show's timer counts";
    // Takes the second show to about 3.35 seconds, past its own 3 second limit, so the surviving
    // timer must have fired.
    Seconds(1.0);
    EXPECT_FALSE(controller.showing);
}

}  // namespace
}  // namespace Kestrow::Framework::Interface
