/*
 * A component that builds a tween from its settings is restarted, reversed, completed, rebuilt and
 * reached by id in these tests. The fixture supplies two ready settings, a scale bump that goes
 * out and back and an entrance that slides up from below. Tests then step time in tenths of a
 * second, and since the motion is linear each expected value follows from the share of the
 * duration that has passed.
 */
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

namespace {

using tween::TweenAnimation;
using tween::TweenAnimationType;

constexpr float kTolerance = 1e-4f;
constexpr double kTenth = 0.1;

class TweenAnimationTest : public testsupport::EngineFixture {
  protected:
    // An object whose animation is configured before it wakes, as a scene builder does it.
    TweenAnimation& Animated(TweenAnimation::Settings settings, bool active = true,
                             engine::GameObject* parent = nullptr) {
        engine::GameObject& object = engine().CreateGameObject("animated", parent);
        // The active state is set before the component is added, so an animation on a hidden
        // object does not wake and start playing.
        object.SetActive(active);
        return object.AddComponent<TweenAnimation>(std::move(settings));
    }

    // One leg of 0.2 s grows the scale to 1.5 and the yoyo loop brings it back, 0.4 s in total. No
    // start value is set, so it grows from the scale the object has.
    static TweenAnimation::Settings Bump() {
        TweenAnimation::Settings bump;
        bump.type = TweenAnimationType::Scale;
        bump.to = glm::vec4(1.5f);
        bump.duration = 0.2f;
        bump.loops = 2;
        bump.loopType = tween::LoopType::Yoyo;
        bump.autoplay = false;
        return bump;
    }

    // Covers 500 units in 0.4 s, which is 125 for each tenth of a second.
    static TweenAnimation::Settings Entrance() {
        TweenAnimation::Settings entrance;
        entrance.type = TweenAnimationType::LocalMove;
        entrance.from = glm::vec4(0.0f, -500.0f, 0.0f, 0.0f);
        // Without this flag the start value would not be applied and the object would move from
        // where it stands.
        entrance.useFrom = true;
        entrance.to = glm::vec4(0.0f);
        entrance.duration = 0.4f;
        entrance.autoplay = false;
        return entrance;
    }

    static float Y(const TweenAnimation& animation) {
        return animation.transform().localPosition().y;
    }
    static float ScaleX(const TweenAnimation& animation) {
        return animation.transform().localScale().x;
    }
};

TEST_F(TweenAnimationTest, ABumpRestartedMidwayStartsAgainFromItsRestingScale) {
    TweenAnimation& bump = Animated(Bump());
    bump.Restart();
    Frame(kTenth);
    EXPECT_NEAR(ScaleX(bump), 1.25f, kTolerance);
    bump.Restart();
    // The restart puts the scale back to 1 before any frame runs. Were 1.25 taken as the new
    // start, repeated bumps would make the object grow.
    EXPECT_NEAR(ScaleX(bump), 1.0f, kTolerance);
    Frame(kTenth);
    EXPECT_NEAR(ScaleX(bump), 1.25f, kTolerance);
    Frame(kTenth);
    EXPECT_NEAR(ScaleX(bump), 1.5f, kTolerance);
    Frames(2, kTenth);
    EXPECT_NEAR(ScaleX(bump), 1.0f, kTolerance) << "the yoyo pair returns to rest";
    EXPECT_FALSE(bump.isPlaying());
    // The reported duration spans both loops, 2 * 0.2 s.
    EXPECT_FLOAT_EQ(bump.duration(), 0.4f);
}

TEST_F(TweenAnimationTest, AnEntrancePlayedBackwardsLeaves) {
    TweenAnimation& entrance = Animated(Entrance());
    entrance.Restart();
    EXPECT_NEAR(Y(entrance), -500.0f, kTolerance) << "the first frame shows at once";
    Frames(4, kTenth);
    EXPECT_NEAR(Y(entrance), 0.0f, kTolerance);
    // The entrance has finished by now and its tween is still there to be reversed, so one
    // component serves for both arriving and leaving.
    entrance.PlayBackwards();
    Frame(kTenth);
    EXPECT_NEAR(Y(entrance), -125.0f, kTolerance);
    Frames(3, kTenth);
    EXPECT_NEAR(Y(entrance), -500.0f, kTolerance);
    EXPECT_FALSE(entrance.isPlaying());
    EXPECT_FLOAT_EQ(entrance.duration(), 0.4f);
    // Shown again: the entrance restarts from its designer start.
    entrance.Restart();
    Frames(2, kTenth);
    EXPECT_NEAR(Y(entrance), -250.0f, kTolerance);
}

TEST_F(TweenAnimationTest, LeavingMidwayGoesBackFromWhereItIs) {
    TweenAnimation& entrance = Animated(Entrance());
    entrance.Restart();
    Frames(2, kTenth);
    // At 0.2 s y is -250, and a tenth of a second backwards takes it to -375. A jump to the end
    // before reversing would give -125.
    entrance.PlayBackwards();
    Frame(kTenth);
    EXPECT_NEAR(Y(entrance), -375.0f, kTolerance);
}

TEST_F(TweenAnimationTest, AutoplayRestartsOnEveryEnable) {
    TweenAnimation::Settings settings = Entrance();
    settings.autoplay = true;
    TweenAnimation& animation = Animated(settings, false);
    Frames(2, kTenth);
    // The start value of -500 is not applied either while the object is inactive.
    EXPECT_EQ(Y(animation), 0.0f) << "nothing plays before the object is shown";
    animation.gameObject().SetActive(true);
    Frames(2, kTenth);
    EXPECT_NEAR(Y(animation), -250.0f, kTolerance);
    // Off and on again within one frame is enough to restart, and the start position shows before
    // the next frame.
    animation.gameObject().SetActive(false);
    animation.gameObject().SetActive(true);
    EXPECT_NEAR(Y(animation), -500.0f, kTolerance);
}

TEST_F(TweenAnimationTest, ControlByIdReachesAnAnimationNeverPlayed) {
    TweenAnimation::Settings settings = Entrance();
    settings.id = "OpenReviveScreen";
    TweenAnimation& animation = Animated(settings);
    // Autoplay is off and nothing has played yet, but the id already finds one tween, so it exists
    // from the moment the component wakes.
    EXPECT_EQ(tween::Tweens::Restart("OpenReviveScreen"), 1);
    Frames(4, kTenth);
    EXPECT_NEAR(Y(animation), 0.0f, kTolerance);
    EXPECT_EQ(tween::Tweens::PlayBackwards("OpenReviveScreen"), 1);
    Frames(4, kTenth);
    EXPECT_NEAR(Y(animation), -500.0f, kTolerance);
}

TEST_F(TweenAnimationTest, AnAnimationKilledByTargetIsMadeAgainWhenPlayed) {
    TweenAnimation& bump = Animated(Bump());
    EXPECT_EQ(tween::Tweens::Kill(bump.gameObject()), 1);
    // A handle to a killed tween turns invalid, and Restart has to make a new tween instead of
    // driving the old one.
    EXPECT_FALSE(bump.handle().valid());
    bump.Restart();
    EXPECT_TRUE(bump.isPlaying());
    Frame(kTenth);
    EXPECT_NEAR(ScaleX(bump), 1.25f, kTolerance);
}

TEST_F(TweenAnimationTest, EveryAnimationBelowAnObjectRestarts) {
    engine::GameObject& content = engine().CreateGameObject("content");
    std::vector<TweenAnimation*> animations = {&Animated(Bump(), true, &content),
                                               &Animated(Entrance(), true, &content)};
    for (TweenAnimation* animation : content.GetComponentsInChildren<TweenAnimation>()) {
        animation->Restart();
    }
    // After 0.2 s the bump is at the top of its first leg and the entrance is halfway.
    Frames(2, kTenth);
    EXPECT_NEAR(ScaleX(*animations[0]), 1.5f, kTolerance);
    EXPECT_NEAR(Y(*animations[1]), -250.0f, kTolerance);
}

TEST_F(TweenAnimationTest, FadeAndColourGoThroughTheColourPair) {
    glm::vec4 colour(1.0f, 0.0f, 0.0f, 1.0f);
    // Both functions refer to the local colour, which therefore has to outlive the animations that
    // use them.
    auto get = [&colour] { return colour; };
    auto set = [&colour](const glm::vec4& value) { colour = value; };

    TweenAnimation::Settings fade;
    fade.type = TweenAnimationType::Fade;
    fade.to = glm::vec4(0.0f);
    fade.duration = 0.4f;
    fade.getColour = get;
    fade.setColour = set;
    // Autoplay was left at its default, so this fade starts without a call to Restart.
    Animated(fade);
    Frames(2, kTenth);
    EXPECT_NEAR(colour.a, 0.5f, kTolerance);
    // A fade changes alpha alone and hands the other channels back as it read them.
    EXPECT_EQ(colour.r, 1.0f);

    TweenAnimation::Settings tint = fade;
    tint.type = TweenAnimationType::Colour;
    tint.to = glm::vec4(0.0f, 1.0f, 0.0f, 0.5f);
    tint.delay = 1.0f;
    TweenAnimation& tinted = Animated(tint);
    // Complete skips the one second delay as well. No frame runs before the check, so the earlier
    // fade, which writes to the same colour, cannot overwrite the result.
    tinted.Complete();
    EXPECT_EQ(colour, glm::vec4(0.0f, 1.0f, 0.0f, 0.5f));
}

TEST_F(TweenAnimationTest, AFadeWithoutAColourPairWarnsAndDoesNothing) {
    engine::LogCapture captured;
    TweenAnimation::Settings fade;
    fade.type = TweenAnimationType::Fade;
    fade.autoplay = false;
    TweenAnimation& animation = Animated(fade);
    // None of these calls may fail when there is no colour to animate.
    animation.Restart();
    animation.PlayBackwards();
    animation.Complete();
    Frame(kTenth);
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_EQ(animation.duration(), 1.0f);
    // The number of warnings is left open, as several of the calls above may log one.
    EXPECT_GE(captured.Count("colour getter and setter", engine::LogLevel::Warning), 1u);
}

TEST_F(TweenAnimationTest, RebuildTakesChangedSettings) {
    TweenAnimation& bump = Animated(Bump());
    bump.settings.to = glm::vec4(3.0f);
    bump.settings.loops = 1;
    // Rebuild stands between the change and the restart so that the tween is made from the new
    // values: one pass of 0.2 s from 1 to 3.
    bump.Rebuild();
    bump.Restart();
    Frames(2, kTenth);
    EXPECT_NEAR(ScaleX(bump), 3.0f, kTolerance);
}

TEST_F(TweenAnimationTest, DestroyingTheComponentKillsItsTween) {
    TweenAnimation& bump = Animated(Bump());
    bump.Restart();
    // The handle is copied because the component it comes from is about to be destroyed.
    const tween::TweenHandle handle = bump.handle();
    engine().Destroy(bump);
    // The frame lets the destruction take effect before the handle and the count are checked.
    Frame(kTenth);
    EXPECT_FALSE(handle.valid());
    EXPECT_EQ(tween::TweenManager::Find()->tweenCount(), 0u);
}

}  // namespace
