/*
 * Plays single animators through simulated steps and checks the values, callbacks and flags they
 * leave on their objects. A typical test builds an object, gives it its starting look, adds an
 * animator with a wrapper describing the animation, hooks listeners onto the animator's own
 * animationWrapper, plays it and then steps. The order matters, because an animator works out its
 * values when it is enabled, so target components and resting values have to be in place by then.
 * A play without a delay raises OnStarted and takes its first step inside the call, while a
 * delayed one does so only after later steps.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "tests/framework/animation/AnimationFixture.h"

namespace Kestrow::Framework::Animation::testing {
namespace {

class KestrowAnimatorTest : public AnimationFixture {
  protected:
    // In a FROM fade the given alpha is where the animation starts, and the end is whatever alpha
    // the image has of its own. With alpha 0 on an image shown at 0.8, it runs from 0 to 0.8.
    static KestrowAnimationWrapper FadeFrom(float alpha, float duration) {
        KestrowAnimationWrapper wrapper = Linear(AnimationType::Color, duration);
        wrapper.animationColorType = AnimationColorType::Fade;
        wrapper.animationMaterialType = AnimationMaterialType::Image;
        wrapper.animationToOrFrom = ToOrFrom::FROM;
        wrapper.alpha = alpha;
        return wrapper;
    }

    // The direction is left as Linear sets it, and the tests rely on that being TO: the object
    // travels from where it stands to the point.
    static KestrowAnimationWrapper MoveTo(glm::vec3 point, float duration) {
        KestrowAnimationWrapper wrapper = Linear(AnimationType::Position, duration);
        wrapper.animationPositionType = AnimationPositionType::Point;
        wrapper.position = point;
        return wrapper;
    }
};

// Played again from its end, a TO animation starts over from where it first began (a TO
// scale to (2, 2, 2) played twice grows from 1 both times) instead of standing still.
TEST_F(KestrowAnimatorTest, ToAnimationPlayedAgainStartsOverFromTheInitialValue) {
    // One kind of animation per case: make builds its wrapper, read takes the single number that
    // the animation changes, and initial and end are what that number must be at either side of a
    // play.
    struct Case {
        const char* name;
        std::function<KestrowAnimationWrapper()> make;
        std::function<float(engine::GameObject&)> read;
        float initial;
        float end;
    };
    // The return type is spelled out as a reference because a deduced one would drop it, and
    // callers need the component on the object itself. Adding a missing Image here lets the fade
    // and colour cases read from a bare object.
    const auto image = [](engine::GameObject& o) -> engine::ui::Image& {
        auto* found = o.GetComponent<engine::ui::Image>();
        return found != nullptr ? *found : o.AddComponent<engine::ui::Image>();
    };
    const Case cases[] = {
        {"scale", [] { return ScaleTo(glm::vec3(2.0f), 0.1f); },
         [](engine::GameObject& o) { return o.transform().localScale().x; }, 1.0f, 2.0f},
        {"position",
         [] {
             return MoveTo({4.0f, 0.0f, 0.0f}, 0.1f);
         },
         [](engine::GameObject& o) { return o.transform().position().x; }, 0.0f, 4.0f},
        {"rotation",
         [] {
             KestrowAnimationWrapper w = Linear(AnimationType::Rotation, 0.1f);
             w.rotation = {0.0f, 0.0f, 60.0f};
             return w;
         },
         [](engine::GameObject& o) { return o.transform().localEulerAngles().z; }, 0.0f, 60.0f},
        {"UI position",
         [] {
             KestrowAnimationWrapper w = Linear(AnimationType::Position, 0.1f);
             w.animationPositionType = AnimationPositionType::UI_Point;
             w.UI_Position = {0.0f, 300.0f};
             return w;
         },
         [](engine::GameObject& o) {
             auto* rect = o.GetComponent<engine::ui::RectTransform>();
             return rect != nullptr
                        ? rect->anchoredPosition().y
                        : o.AddComponent<engine::ui::RectTransform>().anchoredPosition().y;
         },
         0.0f, 300.0f},
        {"fade",
         [] {
             // Turned round to TO, the same wrapper treats 0.2 as its end, so the image fades from
             // its initial alpha of 1 down to 0.2.
             KestrowAnimationWrapper w = FadeFrom(0.2f, 0.1f);
             w.animationToOrFrom = ToOrFrom::TO;
             return w;
         },
         [image](engine::GameObject& o) { return image(o).color().a; }, 1.0f, 0.2f},
        {"colour",
         [] {
             // Red alone is enough to follow this shift: white to black takes it from 1 to 0,
             // while alpha is 1 at both ends.
             KestrowAnimationWrapper w = Linear(AnimationType::Color, 0.1f);
             w.animationColorType = AnimationColorType::ColorShift;
             w.animationColorShiftType = AnimationColorShiftType::Image;
             w.animationMaterialType = AnimationMaterialType::Image;
             w.color = {0.0f, 0.0f, 0.0f, 1.0f};
             return w;
         },
         [image](engine::GameObject& o) { return image(o).color().r; }, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject& holder = Object("Holder");
        // The holder is inactive while the case is set up, so the animator below it is not enabled
        // until the component it animates exists and has been read.
        holder.SetActive(false);
        engine::GameObject& object = Object("Animated", &holder);
        ASSERT_EQ(c.read(object), c.initial) << "reading makes the target when it is missing";
        KestrowAnimator& animator = AddAnimator(object, c.make());
        holder.SetActive(true);
        // The first step covers about a tenth of the way, and the factor of 0.15 leaves room
        // around it. For scale 1 to 2 the tolerance is 0.15, so a value near 1.1 passes while one
        // still standing at 2 fails.
        const float tenth = 0.15f * std::abs(c.end - c.initial);

        // The second pass is the real check: it begins with the object at its end value, yet one
        // step later it must again be near the initial one.
        for (int play = 0; play < 2; ++play) {
            SCOPED_TRACE(play);
            Frame(kStepFrame);
            animator.DoAnimate();
            EXPECT_NEAR(c.read(object), c.initial, tenth) << "one step from the start";
            ASSERT_GT(StepsUntilIdle(animator), 0);
            EXPECT_NEAR(c.read(object), c.end, 1e-4f);
        }
        engine::Destroy(holder);
    }
}

// Enabling the animator stores the image's alpha of 0.8 as the end and shows the start alpha of 0
// at once. The test then follows one full fade, and resets a second one half way.
TEST_F(KestrowAnimatorTest, FromFadeToTheImagesOwnAlphaAndResetLeavesItThere) {
    engine::GameObject& panel = Object("Panel");
    auto& image = panel.AddComponent<engine::ui::Image>();
    const glm::vec4 shown{0.2f, 0.4f, 0.6f, 0.8f};
    // The colour has to be set before AddAnimator, since the animator takes its end value from the
    // image as it is enabled.
    image.SetColor(shown);
    KestrowAnimator& animator = AddAnimator(panel, FadeFrom(0.0f, 0.1f));

    EXPECT_EQ(image.color(), glm::vec4(0.2f, 0.4f, 0.6f, 0.0f))
        << "enabled, a FROM fade waits at its first frame: transparent, colour kept";

    animator.DoAnimate();
    float last = image.color().a;
    bool rising = true;
    // The predicate runs after each step and also does the sampling, so one drop in alpha anywhere
    // in the fade leaves rising false. The fade is over when no sequence is running any more.
    ASSERT_GT(StepsUntil([&] {
                  rising = rising && image.color().a >= last;
                  last = image.color().a;
                  return animator.animationWrapper.currentLerps.RunningCount() == 0;
              }),
              0);
    EXPECT_TRUE(rising);
    EXPECT_EQ(image.color(), shown);

    // Three steps leave the fade unfinished, and the assertion confirms it, so ResetAnimation
    // really has to change the alpha to bring 0.8 back.
    animator.DoAnimate();
    Steps(3);
    ASSERT_LT(image.color().a, shown.a);
    animator.ResetAnimation();
    EXPECT_EQ(image.color(), shown) << "the resting value of a FROM fade is the image's alpha";
    EXPECT_FALSE(animator.hasBeenCalled);
}

// A yoyo swaps its ends on each pass, so the scale at the start of the passes alternates 1, 2, 1,
// 2. Every pass raises OnStarted and OnFinished of its own, and a loop count of -1 goes on until
// it is stopped.
TEST_F(KestrowAnimatorTest, EndlessYoyoTurnsRoundAtEachEndAndFinishesEveryPass) {
    engine::GameObject& pulse = Object("Pulse");
    KestrowAnimationWrapper wrapper = ScaleTo(glm::vec3(2.0f), 0.05f);
    wrapper.loopType = LoopType::yoyo;
    wrapper.amountOfLoops = -1;
    KestrowAnimator& animator = AddAnimator(pulse, wrapper);
    // A pass begins (OnStarted) where the last one ended, before its own first step.
    std::vector<float> scaleAtStart;
    int finished = 0;
    // The listener records the scale at the moment a pass begins, which shows the direction: a
    // pass that begins at 2 can only be the way back.
    animator.animationWrapper.OnStarted.AddListener(
        [&] { scaleAtStart.push_back(pulse.transform().localScale().x); });
    animator.animationWrapper.OnFinished.AddListener([&] { ++finished; });

    animator.DoAnimate();
    ASSERT_GT(StepsUntil([&] { return finished == 6; }), 0);
    EXPECT_EQ(scaleAtStart, (std::vector<float>{1.0f, 2.0f, 1.0f, 2.0f, 1.0f, 2.0f, 1.0f}))
        << "the seventh pass has begun by the time the sixth OnFinished runs";
    // currentLoops counts passes begun, not passes completed: the seventh is already under way
    // when the sixth finish is counted.
    EXPECT_EQ(animator.animationWrapper.currentLoops, 7);

    // Other tests finish a 0.05 s animation within twenty steps, so fifty steps would have raised
    // the count if the loop were still alive.
    animator.StopAnimation();
    Steps(50);
    EXPECT_EQ(finished, 6) << "stopped, the loop ends";
}

// Unlike a yoyo, a restart jumps back to the start value for each pass, so the object ends at the
// full scale after any number of passes.
TEST_F(KestrowAnimatorTest, RestartLoopsPlayEveryPassForwards) {
    engine::GameObject& pulse = Object("Pulse");
    KestrowAnimationWrapper wrapper = ScaleTo(glm::vec3(3.0f), 0.05f);
    // The count is the total number of passes, not the repeats after the first: 3 gives three
    // starts and three finishes.
    wrapper.amountOfLoops = 3;
    KestrowAnimator& animator = AddAnimator(pulse, wrapper);
    std::vector<float> scaleAtStart;
    int finished = 0;
    animator.animationWrapper.OnStarted.AddListener(
        [&] { scaleAtStart.push_back(pulse.transform().localScale().x); });
    animator.animationWrapper.OnFinished.AddListener([&] { ++finished; });

    animator.DoAnimate();
    Steps(100);
    EXPECT_EQ(finished, 3);
    // The size is asserted before the entries are read, because indexing a vector past its end is
    // undefined.
    ASSERT_EQ(scaleAtStart.size(), 3U);
    EXPECT_EQ(scaleAtStart[0], 1.0f) << "the first pass starts from its set-up";
    EXPECT_EQ(scaleAtStart[1], 3.0f) << "OnStarted of a restart runs before its first step";
    EXPECT_EQ(pulse.transform().localScale(), glm::vec3(3.0f));
}

// An animator whose object is elsewhere: playing while that object is inactive does nothing
// but still counts as played, so disabling the animator puts the object back at rest.
TEST_F(KestrowAnimatorTest, PlayOnAnInactiveObjectStillMarksTheAnimatorPlayed) {
    // Both cases go through the same steps and differ only in whether DoAnimate was called, which
    // decides where the target ends up once the owner is disabled.
    struct Case {
        bool played;
        glm::vec3 afterDisable;
    };
    const Case cases[] = {
        {true, glm::vec3(1.0f, 0.0f, 0.0f)},
        {false, glm::vec3(3.0f, 0.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.played);
        engine::GameObject& target = Object("Target");
        // This position becomes the resting one, so it is set before the animator is added.
        target.transform().SetPosition({1.0f, 0.0f, 0.0f});
        target.SetActive(false);
        engine::GameObject& owner = Object("Owner");
        KestrowAnimationWrapper wrapper = MoveTo({5.0f, 0.0f, 0.0f}, 0.1f);
        // The animator sits on the owner but moves the target, so the owner can stay active while
        // the target is not.
        wrapper.objectToLerp = &target;
        KestrowAnimator& animator = AddAnimator(owner, wrapper);

        if (c.played) {
            animator.DoAnimate();
        }
        EXPECT_EQ(animator.hasBeenCalled, c.played);
        EXPECT_EQ(animator.runningSequenceCount(), 0U);
        EXPECT_EQ(target.transform().position(), glm::vec3(1.0f, 0.0f, 0.0f));

        // Moving the target by hand tells the two outcomes apart: a played animator puts it back
        // at x = 1, an unplayed one leaves it at 3. Without this move both would read 1.
        target.transform().SetPosition({3.0f, 0.0f, 0.0f});
        owner.SetActive(false);
        EXPECT_EQ(target.transform().position(), c.afterDisable);
        EXPECT_FALSE(animator.hasBeenCalled);
    }
}

// The delay is spent in whole physics steps. 0.5 s at 0.02 s is 25 waits, while 0.03 s at 0.02 s
// is one and a half steps and takes 2, so a part of a step costs a full one.
TEST_F(KestrowAnimatorTest, StartDelayCountsOnePhysicsStepPerWait) {
    struct Case {
        float delay;
        float fixedStep;
        int waits;
    };
    const Case cases[] = {
        {0.5f, 0.02f, 25},
        {0.1f, 1.0f / 60.0f, 6},
        {0.05f, 0.01f, 5},
        {0.03f, 0.02f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        engine::Time::SetFixedDeltaTime(c.fixedStep);
        engine::GameObject& badge = Object("Badge");
        KestrowAnimationWrapper wrapper = ScaleTo(glm::vec3(2.0f), 1.0f);
        wrapper.startDelay = c.delay;
        KestrowAnimator& animator = AddAnimator(badge, wrapper);
        bool started = false;
        animator.animationWrapper.OnStarted.AddListener([&] { started = true; });

        animator.DoAnimate();
        // With a delay pending, DoAnimate returns before OnStarted has run; the count of steps
        // below begins from here.
        EXPECT_FALSE(started);
        EXPECT_EQ(StepsUntil([&] { return started; }), c.waits);
        engine::Destroy(badge);
    }
}

// The wrapper's delay of 0.2 s is 10 steps of 0.02 s. The variants without delay ignore it, and a
// new delay replaces it for that play: 0.05 s is two and a half steps, which makes 3.
TEST_F(KestrowAnimatorTest, PlaysWithoutDelayOrWithANewOne) {
    struct Case {
        const char* name;
        void (*play)(KestrowAnimator&);
        int frames;  // until it starts
    };
    const Case cases[] = {
        {"with its delay", [](KestrowAnimator& a) { a.DoAnimate(); }, 10},
        {"without delay", [](KestrowAnimator& a) { a.DoAnimateWithoutDelay(); }, 0},
        {"backwards without delay", [](KestrowAnimator& a) { a.DoAnimateBackwardsWithoutDelay(); },
         0},
        {"backwards with a new delay",
         [](KestrowAnimator& a) { a.DoAnimateBackwardsWithNewDelay(0.05f); }, 3},
    };
    engine::Time::SetFixedDeltaTime(0.02f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject& badge = Object("Badge");
        KestrowAnimationWrapper wrapper = ScaleTo(glm::vec3(2.0f), 1.0f);
        wrapper.startDelay = 0.2f;
        KestrowAnimator& animator = AddAnimator(badge, wrapper);
        bool started = false;
        animator.animationWrapper.OnStarted.AddListener([&] { started = true; });

        c.play(animator);
        // With an expected count of 0 no step is run at all, so the check after this one shows
        // that OnStarted ran inside the play call itself.
        EXPECT_EQ(c.frames == 0 ? 0 : StepsUntil([&] { return started; }), c.frames);
        EXPECT_TRUE(started);
        engine::Destroy(badge);
    }
}

// The move covers 10 units in 0.1 s, so a first step of 0.01 s is worth 1 unit: forwards it reads
// 1 and backwards 9. The last value is compared exactly, because a finished animation must land on
// its end rather than near it.
TEST_F(KestrowAnimatorTest, BackwardsPlaysFromTheEndValueToTheStart) {
    struct Case {
        bool backwards;
        float firstX;  // after the first step (0.01 s of 0.1 s)
        float lastX;
    };
    const Case cases[] = {
        {false, 1.0f, 10.0f},
        {true, 9.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.backwards);
        engine::GameObject& mover = Object("Mover");
        KestrowAnimator& animator = AddAnimator(mover, MoveTo({10.0f, 0.0f, 0.0f}, 0.1f));
        // A frame of the known length runs first, because the play call takes a step at once and
        // firstX depends on how long that step is.
        Frame(kStepFrame);

        std::vector<float> xs;
        c.backwards ? animator.DoAnimateBackwards() : animator.DoAnimate();
        // Sampled straight after the play call, this is the value after the first step; the
        // predicate adds one more for each step that follows.
        xs.push_back(mover.transform().position().x);
        ASSERT_GT(StepsUntil([&] {
                      xs.push_back(mover.transform().position().x);
                      return animator.animationWrapper.currentLerps.RunningCount() == 0;
                  }),
                  0);
        EXPECT_NEAR(xs.front(), c.firstX, 1e-3f);
        EXPECT_EQ(xs.back(), c.lastX);
        // Equal neighbours are allowed, since a value may be sampled twice without moving; only a
        // step in the wrong direction fails.
        for (std::size_t i = 1; i < xs.size(); ++i) {
            EXPECT_TRUE(c.backwards ? xs[i] <= xs[i - 1] : xs[i] >= xs[i - 1]) << i;
        }
        engine::Destroy(mover);
    }
}

// The durations fix the order: the lead and the follow-up take 0.05 s each, one after the other,
// so both are done before the 0.2 s companion that started with the lead.
TEST_F(KestrowAnimatorTest, StartAnimationsPlayAlongAndFinishAnimationsPlayAfter) {
    engine::GameObject& lead = Object("Lead");
    engine::GameObject& along = Object("Along");
    engine::GameObject& after = Object("After");
    KestrowAnimator& alongAnimator = AddAnimator(along, ScaleTo(glm::vec3(2.0f), 0.2f));
    KestrowAnimator& afterAnimator = AddAnimator(after, ScaleTo(glm::vec3(2.0f), 0.05f));
    KestrowAnimationWrapper leadWrapper = ScaleTo(glm::vec3(2.0f), 0.05f);
    // The lists hold pointers to other animators, so those are created before the wrapper that
    // names them.
    leadWrapper.StartAnimations = {&alongAnimator};
    leadWrapper.FinishAnimations = {&afterAnimator};
    KestrowAnimator& leadAnimator = AddAnimator(lead, leadWrapper);

    std::vector<std::string> order;
    // The name is captured by value because the listeners run long after this lambda has returned.
    // The order vector lives for the whole test, so a reference to it is enough.
    const auto record = [&order](KestrowAnimator& animator, std::string name) {
        animator.animationWrapper.OnStarted.AddListener(
            [&order, name] { order.push_back(name + " started"); });
        animator.animationWrapper.OnFinished.AddListener(
            [&order, name] { order.push_back(name + " finished"); });
    };
    record(leadAnimator, "lead");
    record(alongAnimator, "along");
    record(afterAnimator, "after");

    leadAnimator.DoAnimate();
    // Both starts are already recorded before any step has run: start animations are played inside
    // the lead's own DoAnimate.
    EXPECT_EQ(order, (std::vector<std::string>{"lead started", "along started"}));
    Steps(60);
    // The follow-up starts before the lead's OnFinished listeners run, so a listener there already
    // finds the finish animations under way.
    EXPECT_EQ(order,
              (std::vector<std::string>{"lead started", "along started", "after started",
                                        "lead finished", "after finished", "along finished"}));
}

// Covers the three ways time can enter an animation: a colour fade, a transform change and a start
// delay that is still being waited out.
TEST_F(KestrowAnimatorTest, TimeScaleZeroHoldsEveryKindOfAnimation) {
    engine::GameObject& panel = Object("Panel");
    auto& image = panel.AddComponent<engine::ui::Image>();
    KestrowAnimationWrapper fade = FadeFrom(0.0f, 0.1f);
    KestrowAnimator& fader = AddAnimator(panel, fade);
    engine::GameObject& badge = Object("Badge");
    KestrowAnimator& scaler = AddAnimator(badge, ScaleTo(glm::vec3(2.0f), 0.1f));
    engine::GameObject& late = Object("Late");
    KestrowAnimationWrapper delayed = ScaleTo(glm::vec3(2.0f), 0.1f);
    delayed.startDelay = 0.05f;
    KestrowAnimator& waiter = AddAnimator(late, delayed);
    int finished = 0;
    for (KestrowAnimator* animator : {&fader, &scaler, &waiter}) {
        animator->animationWrapper.OnFinished.AddListener([&] { ++finished; });
    }

    engine::Time::SetTimeScale(0.0f);
    // This frame comes after the time scale is set and before the plays, so the step each play
    // takes inside the call is also worth nothing. With normal time the scale would leave 1 at
    // once.
    Frame(kStepFrame);
    fader.DoAnimate();
    scaler.DoAnimate();
    waiter.DoAnimate();
    Steps(100);
    EXPECT_EQ(image.color().a, 0.0f);
    EXPECT_EQ(badge.transform().localScale(), glm::vec3(1.0f));
    EXPECT_EQ(late.transform().localScale(), glm::vec3(1.0f));
    EXPECT_EQ(finished, 0);

    // Nothing is played again here: all three carry on from where they were held, and the delayed
    // one waits out its delay before it runs.
    engine::Time::SetTimeScale(1.0f);
    Steps(100);
    EXPECT_EQ(finished, 3);
    EXPECT_EQ(image.color().a, 1.0f);
}

// A delayed play can be withdrawn or replaced before it begins, so at most one start is ever
// pending for the animator here.
TEST_F(KestrowAnimatorTest, StoppingDuringTheDelayKeepsTheAnimationFromStarting) {
    engine::GameObject& badge = Object("Badge");
    KestrowAnimationWrapper wrapper = ScaleTo(glm::vec3(2.0f), 0.1f);
    wrapper.startDelay = 0.1f;
    KestrowAnimator& animator = AddAnimator(badge, wrapper);
    bool started = false;
    animator.animationWrapper.OnStarted.AddListener([&] { started = true; });

    animator.DoAnimate();
    Steps(2);
    animator.StopAnimation();
    Steps(50);
    EXPECT_FALSE(started);

    animator.DoAnimate();
    animator.DoAnimate();
    int starts = 0;
    // The listener can be added after the two plays because both are still waiting out their
    // delay. If each had kept its own pending start, the count would be 2.
    animator.animationWrapper.OnStarted.AddListener([&] { ++starts; });
    Steps(50);
    EXPECT_EQ(starts, 1) << "playing again replaces the pending start";
}

TEST_F(KestrowAnimatorTest, DisablingAPlayedAnimatorPutsItsObjectBackAtRest) {
    engine::GameObject& badge = Object("Badge");
    KestrowAnimator& animator = AddAnimator(badge, ScaleTo(glm::vec3(2.0f), 0.1f));
    animator.DoAnimate();
    Steps(5);
    // Proves the animation was well under way, so the scale of 1 below comes from the disabling
    // and not from a play that never moved.
    ASSERT_GT(badge.transform().localScale().x, 1.2f);

    // The reset and the removal of the running sequence both happen inside this call; no step is
    // needed before they can be checked.
    animator.SetEnabled(false);
    EXPECT_EQ(badge.transform().localScale(), glm::vec3(1.0f));
    EXPECT_EQ(animator.runningSequenceCount(), 0U);
}

// While it waits, the image shows alpha 0. Reading the alpha afresh on the second enable would
// take that 0 as the end, and the fade would run from 0 to 0.
TEST_F(KestrowAnimatorTest, AFromAnimationKeepsItsFirstValuesWhenEnabledAgainUnplayed) {
    engine::GameObject& panel = Object("Panel");
    auto& image = panel.AddComponent<engine::ui::Image>();
    KestrowAnimator& animator = AddAnimator(panel, FadeFrom(0.0f, 0.05f));
    ASSERT_EQ(image.color().a, 0.0f);

    panel.SetActive(false);
    panel.SetActive(true);
    animator.DoAnimate();
    Steps(20);
    EXPECT_EQ(image.color().a, 1.0f) << "the fade still ends at the image's own alpha";
}

// Adding the component to an active object enables it, so the first play happens before the test
// can hook a listener. The second comes from switching the object off and on.
TEST_F(KestrowAnimatorTest, StartOnEnablePlaysEachTimeTheAnimatorIsEnabled) {
    engine::GameObject& badge = Object("Badge");
    KestrowAnimationWrapper wrapper = ScaleTo(glm::vec3(2.0f), 0.05f);
    wrapper.startOnEnable = true;
    KestrowAnimator& animator = AddAnimator(badge, wrapper);
    int starts = 0;
    animator.animationWrapper.OnStarted.AddListener([&] { ++starts; });
    EXPECT_FALSE(animator.isLoaded) << "its values are computed when it is enabled";
    Steps(20);
    EXPECT_EQ(badge.transform().localScale(), glm::vec3(2.0f));

    // Disabling after a play resets the scale to 1, so the 2 read at the end has to come from the
    // second play.
    badge.SetActive(false);
    EXPECT_EQ(badge.transform().localScale(), glm::vec3(1.0f));
    badge.SetActive(true);
    Steps(20);
    EXPECT_EQ(starts, 1) << "the first start ran inside AddComponent, before the listener";
    EXPECT_EQ(badge.transform().localScale(), glm::vec3(2.0f));
}

// Reset ends a running animation early: it raises OnFinished, marks the description done and puts
// the scale back to rest, rather than leaving the object where it had got to.
TEST_F(KestrowAnimatorTest, ResetFinishesTheOwnDescription) {
    engine::GameObject& badge = Object("Badge");
    KestrowAnimator& animator = AddAnimator(badge, ScaleTo(glm::vec3(2.0f), 0.5f));
    int finished = 0;
    animator.animationWrapper.OnFinished.AddListener([&] { ++finished; });
    animator.DoAnimate();
    Steps(5);

    animator.Reset(false);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(badge.transform().localScale(), glm::vec3(1.0f));
    EXPECT_TRUE(animator.animationWrapper.isDone);
    // These steps outlast the rest of the 0.5 s animation, so a sequence still running would have
    // raised OnFinished a second time.
    Steps(60);
    EXPECT_EQ(finished, 1);
}

TEST_F(KestrowAnimatorTest, AnAnimatorInItsOwnStartAnimationsStopsWithAnError) {
    engine::LogCapture capture;
    engine::GameObject& badge = Object("Badge");
    KestrowAnimator& animator = AddAnimator(badge, ScaleTo(glm::vec3(2.0f), 0.05f));
    // The list is filled in after AddAnimator because the animator's own address does not exist
    // before that.
    animator.animationWrapper.StartAnimations = {&animator};

    animator.DoAnimate();
    // One error for the whole play shows that the chain is cut at its first repeat. Only the
    // nested start is dropped; the animator's own animation still runs to its end.
    EXPECT_EQ(capture.Count("start animations start each other", engine::LogLevel::Error), 1U);
    Steps(20);
    EXPECT_EQ(badge.transform().localScale(), glm::vec3(2.0f));
}

// The handler is what carries plays forward. Without it the call is still recorded in
// hasBeenCalled, but the scale never leaves 1 and no error is needed to get through.
TEST_F(KestrowAnimatorTest, NothingPlaysWithoutAHandler) {
    engine::Destroy(handler->gameObject());
    Frame(kStepFrame);
    ASSERT_FALSE(KestrowAnimationHandler::InstanceExists());
    engine::GameObject& badge = Object("Badge");
    KestrowAnimator& animator = AddAnimator(badge, ScaleTo(glm::vec3(2.0f), 0.05f));

    animator.DoAnimate();
    Steps(20);
    EXPECT_TRUE(animator.hasBeenCalled);
    EXPECT_EQ(badge.transform().localScale(), glm::vec3(1.0f));
    EXPECT_FALSE(KestrowAnimationHandler::InstanceExists()) << "a play never creates one";
}

// The factories scene code uses, played out.
TEST_F(KestrowAnimatorTest, UiSlideFromWaitsAtItsOffsetAndSlidesHome) {
    engine::GameObject& panel = Object("Panel");
    auto& rect = panel.AddComponent<engine::ui::RectTransform>();
    // The home position is set before the animator is added, as the slide reads it from the rect
    // when it is enabled.
    rect.SetAnchoredPosition({100.0f, 200.0f});
    KestrowAnimator& animator =
        AddAnimator(panel, KestrowAnimationWrapper::UiSlideFrom({0.0f, -300.0f}, 0.1f));
    // The argument is an offset from home, not a position: (100, 200) plus (0, -300) gives (100,
    // -100).
    EXPECT_EQ(rect.anchoredPosition(), glm::vec2(100.0f, -100.0f));

    animator.DoAnimate();
    Steps(20);
    EXPECT_EQ(rect.anchoredPosition(), glm::vec2(100.0f, 200.0f));

    // Played backwards, the slide leaves home and stays at the offset, so one wrapper serves for
    // both showing and hiding a panel.
    animator.DoAnimateBackwards();
    Steps(20);
    EXPECT_EQ(rect.anchoredPosition(), glm::vec2(100.0f, -100.0f));
}

// One animator fades every graphic under its object, but with a single end alpha taken from the
// first target, the panel's own image at 0.9. The caption therefore ends at 0.9 and not at the 1
// it was given.
TEST_F(KestrowAnimatorTest, FadeInCoversTheWholeTree) {
    engine::GameObject& panel = Object("Panel");
    auto& background = panel.AddComponent<engine::ui::Image>();
    background.SetColor({1.0f, 1.0f, 1.0f, 0.9f});
    engine::GameObject& label = Object("Label", &panel);
    auto& caption = label.AddComponent<engine::ui::Text>();
    caption.SetColor({0.0f, 0.0f, 0.0f, 1.0f});
    KestrowAnimator& animator = AddAnimator(panel, KestrowAnimationWrapper::FadeIn(0.1f));
    EXPECT_EQ(background.color().a, 0.0f);
    EXPECT_EQ(caption.color().a, 0.0f);

    animator.DoAnimate();
    Steps(20);
    EXPECT_EQ(background.color().a, 0.9f);
    EXPECT_EQ(caption.color().a, 0.9f) << "every target fades to the alpha read from the first";

    animator.DoAnimateBackwards();
    Steps(20);
    EXPECT_EQ(background.color().a, 0.0f);
    EXPECT_EQ(caption.color().a, 0.0f);

    // This image joins the tree after two plays have already run, with no animator call to
    // announce it. It drops to near 0 with the next play's first step and then rises to 0.9 with
    // the others.
    auto& badge = Object("Badge", &panel).AddComponent<engine::ui::Image>();
    animator.DoAnimate();
    EXPECT_LT(badge.color().a, 0.5f) << "each play collects the children again";
    Steps(20);
    EXPECT_EQ(badge.color().a, 0.9f);
}

TEST_F(KestrowAnimatorTest, ScalePopOvershootsThenSettlesAndPulseReturns) {
    engine::GameObject& pop = Object("Pop");
    KestrowAnimator& popper =
        AddAnimator(pop, KestrowAnimationWrapper::ScalePopFrom(glm::vec3(0.5f), 0.2f));
    EXPECT_EQ(pop.transform().localScale(), glm::vec3(0.5f));
    float largest = 0.0f;
    popper.DoAnimate();
    // The peak lies somewhere in the middle of the animation, so the predicate keeps the largest
    // scale seen over all steps; the end value alone would not show an overshoot.
    StepsUntil([&] {
        largest = std::max(largest, pop.transform().localScale().x);
        return popper.animationWrapper.currentLerps.RunningCount() == 0;
    });
    EXPECT_GT(largest, 1.02f);
    EXPECT_EQ(pop.transform().localScale(), glm::vec3(1.0f));

    engine::GameObject& pulse = Object("Pulse");
    KestrowAnimator& pulser =
        AddAnimator(pulse, KestrowAnimationWrapper::ScalePulse(glm::vec3(1.2f), 0.1f));
    int passes = 0;
    pulser.animationWrapper.OnFinished.AddListener([&] { ++passes; });
    pulser.DoAnimate();
    Steps(60);
    // A pulse is two passes, out to 1.2 and back, and each raises OnFinished, so a listener that
    // should act once per pulse has to expect two calls.
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(pulse.transform().localScale(), glm::vec3(1.0f));
}

}  // namespace
}  // namespace Kestrow::Framework::Animation::testing
