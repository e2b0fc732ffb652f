/*
 * Plays tweens in an engine whose frames have known lengths and compares the values they reach
 * with numbers worked out by hand. Most cases move a box from 0 to 10 along x in one second, so a
 * linear move stands at 2.5 after a quarter second and at 5 after half. Tweens makes the tween,
 * chained calls set its ease, delay, loops or start, and Frame and Play let time pass. Two small
 * components make or restart a tween in the middle of a frame, to pin down which frame is the
 * first that counts.
 */
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/time/Time.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "tests/platform/tween/TweenTestFixture.h"

namespace {

using tween::Ease;
using tween::LoopType;
using tween::TweenHandle;
using tween::Tweens;
using tweentest::kQuarter;
using tweentest::kTolerance;
using tweentest::TweenTest;

// --- Values over time --------------------------------------------------------------------

struct EasedRun {
    Ease ease;
    float atQuarters[4];  // x after 0.25, 0.5, 0.75 and 1 s of a 0-to-10 move over 1 s
};

// With t as the part of the second gone by, x is 10 times the eased t. At t = 0.25, quadraticIn
// gives 0.25 squared, so 0.625; quadraticOut gives 1 - 0.75 squared, so 4.375; cubicInOut gives 4
// times 0.25 cubed, so 0.625. All of them end at exactly 10.
const EasedRun kEasedRuns[] = {
    {Ease::linear, {2.5f, 5.0f, 7.5f, 10.0f}},
    {Ease::quadraticIn, {0.625f, 2.5f, 5.625f, 10.0f}},
    {Ease::quadraticOut, {4.375f, 7.5f, 9.375f, 10.0f}},
    {Ease::cubicInOut, {0.625f, 5.0f, 9.375f, 10.0f}},
};

TEST_F(TweenTest, EasedValuesAtGivenTimes) {
    for (const EasedRun& run : kEasedRuns) {
        SCOPED_TRACE(std::string(tween::Easing::Name(run.ease)));
        // A new box for each ease starts at 0 again, clear of the tween before it.
        engine::GameObject& box = Object();
        Tweens::Move(box, glm::vec3(10.0f, 0.0f, 0.0f), 1.0f).SetEase(run.ease);
        for (float expected : run.atQuarters) {
            Frame(kQuarter);
            EXPECT_NEAR(X(box), expected, kTolerance);
        }
    }
}

TEST_F(TweenTest, DesignerCurveShapesTheTween) {
    // Up to the end value at half time and back to the start: a bump drawn by a designer.
    const engine::AnimationCurve bump(
        {{0.0f, 0.0f, 2.0f, 2.0f}, {0.5f, 1.0f, 2.0f, -2.0f}, {1.0f, 0.0f, -2.0f, -2.0f}});
    engine::GameObject& box = Object();
    Tweens::Move(box, glm::vec3(10.0f, 0.0f, 0.0f), 1.0f).SetEase(bump);
    // The slopes of 2 and -2 equal those of straight lines between the keys, so at 0.25 the curve
    // gives 0.5 and x is 5. At 1 the curve is back at 0, so the tween ends where it began and not
    // at its target.
    const float expected[] = {5.0f, 10.0f, 5.0f, 0.0f};
    for (float x : expected) {
        Frame(kQuarter);
        EXPECT_NEAR(X(box), x, kTolerance);
    }
}

TEST_F(TweenTest, EachPropertyReachesItsEnd) {
    // The parent stands away from the origin, so local and world positions of the child differ and
    // a mix-up of the two would show.
    engine::GameObject& parent = Object(glm::vec3(100.0f, 0.0f, 0.0f), "parent");
    engine::GameObject& child = engine().CreateGameObject("child", &parent);
    float number = 1.0f;
    glm::vec4 colour(1.0f, 0.5f, 0.25f, 1.0f);

    Tweens::Move(child, glm::vec3(1.0f, 2.0f, 3.0f), 0.5f, engine::Space::Self);
    Tweens::Scale(parent, glm::vec3(2.0f), 0.5f);
    // A value that belongs to no object is read and written through two functions. They refer to
    // locals of this test, so the locals must live as long as the tween runs.
    Tweens::Float([&] { return number; }, [&](float value) { number = value; }, 3.0f, 0.5f);
    Tweens::Fade([&] { return colour; }, [&](const glm::vec4& value) { colour = value; }, 0.0f,
                 0.5f);
    // A quarter second is half of each tween: the number is halfway from 1 to 3, and alpha halfway
    // from 1 to 0.
    Frame(kQuarter);
    EXPECT_NEAR(number, 2.0f, kTolerance);
    EXPECT_NEAR(colour.a, 0.5f, kTolerance);
    EXPECT_EQ(colour.r, 1.0f) << "a fade keeps the colour";
    Frame(kQuarter);

    EXPECT_NEAR(child.transform().localPosition().z, 3.0f, kTolerance);
    EXPECT_NEAR(parent.transform().localScale().y, 2.0f, kTolerance);
    EXPECT_NEAR(number, 3.0f, kTolerance);
    EXPECT_NEAR(colour.a, 0.0f, kTolerance);
    EXPECT_EQ(colour.g, 0.5f);
}

TEST_F(TweenTest, RotationsByEulerAnglesAndByQuaternion) {
    engine::GameObject& spinner = Object();
    engine::GameObject& turner = Object();
    Tweens::Rotate(spinner, glm::vec3(0.0f, 360.0f, 0.0f), 1.0f);
    Tweens::RotateQuaternion(turner, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)), 1.0f);
    // At half time the full turn has gone 180 degrees and the quarter turn 45.
    Play(0.5);
    // Euler angles go the whole way round; a quaternion takes the short way.
    EXPECT_NEAR(spinner.transform().localEulerAngles().y, 180.0f, 1e-2f);
    EXPECT_NEAR(turner.transform().localEulerAngles().y, 45.0f, 1e-2f);
    Play(0.5);
    // Only the turner is checked at the end, because a turn of 360 degrees looks the same as none.
    EXPECT_NEAR(turner.transform().localEulerAngles().y, 90.0f, 1e-2f);
}

TEST_F(TweenTest, DelayHoldsTheStartAndItsCallback) {
    engine::GameObject& box = Object();
    int starts = 0;
    Tweens::Move(box, glm::vec3(10.0f, 0.0f, 0.0f), 1.0f).SetDelay(0.5f).OnStart([&] { ++starts; });
    Frame(kQuarter);
    EXPECT_EQ(X(box), 0.0f);
    EXPECT_EQ(starts, 0);
    // This frame uses up the delay of 0.5 s exactly. The tween starts, so its callback runs once,
    // but no time is left to move the box; the next quarter second brings it to 2.5.
    Frame(kQuarter);
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(X(box), 0.0f, kTolerance);
    Frame(kQuarter);
    EXPECT_NEAR(X(box), 2.5f, kTolerance);
}

TEST_F(TweenTest, DelayLeftoverOfAFrameCountsTowardsTheTween) {
    engine::GameObject& box = Object();
    Tweens::Move(box, glm::vec3(10.0f, 0.0f, 0.0f), 1.0f).SetDelay(0.1f);
    Frame(kQuarter);
    // Of the 0.25 s frame, 0.1 s goes to the delay and the other 0.15 s to the move, which gives
    // 1.5 of 10. Dropping the rest would make tweens late by up to a frame.
    EXPECT_NEAR(X(box), 1.5f, kTolerance);
}

// One way of looping and the positions it must pass through; a loop count of -1 means without end.
struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    // x at each half second of a 0-to-10 move of 1 s per pass.
    std::vector<float> atHalfSeconds;
    bool completeAtEnd;
};

// A sample that falls on the end of a pass shows the end of that pass, so "restart" reads 10 there
// and not 0. Yoyo runs every second pass backwards: three passes finish at 10, two finish at 0.
const LoopCase kLoopCases[] = {
    {"restart", 3, LoopType::Restart, {5.0f, 10.0f, 5.0f, 10.0f, 5.0f, 10.0f}, true},
    {"yoyo", 3, LoopType::Yoyo, {5.0f, 10.0f, 5.0f, 0.0f, 5.0f, 10.0f}, true},
    {"yoyo even", 2, LoopType::Yoyo, {5.0f, 10.0f, 5.0f, 0.0f}, true},
    {"endless yoyo", -1, LoopType::Yoyo, {5.0f, 10.0f, 5.0f, 0.0f, 5.0f, 10.0f, 5.0f}, false},
};

TEST_F(TweenTest, LoopsRestartOrGoToAndFro) {
    for (const LoopCase& loop : kLoopCases) {
        SCOPED_TRACE(loop.name);
        engine::GameObject& box = Object();
        int completes = 0;
        TweenHandle handle = Tweens::Move(box, glm::vec3(10.0f, 0.0f, 0.0f), 1.0f)
                                 .SetLoops(loop.loops, loop.type)
                                 .SetAutoKill(false)
                                 .OnComplete([&] { ++completes; });
        for (std::size_t i = 0; i < loop.atHalfSeconds.size(); ++i) {
            Play(0.5);
            EXPECT_NEAR(X(box), loop.atHalfSeconds[i], kTolerance) << "after half second " << i + 1;
        }
        // OnComplete runs once for the whole tween, not once per pass, and does not run for the
        // endless one.
        EXPECT_EQ(completes, loop.completeAtEnd ? 1 : 0);
        EXPECT_EQ(handle.IsPlaying(), !loop.completeAtEnd);
        // The endless tween would otherwise run on into the next cases, and its callback refers to
        // a counter that ends with this one.
        handle.Kill();
    }
}

TEST_F(TweenTest, LoopCountBelowOneIsOnePass) {
    // -1 is left out because it asks for endless loops; 0 and -2 both come down to one pass of 1
    // s.
    for (int loops : {0, -2}) {
        engine::GameObject& box = Object();
        TweenHandle handle = Tweens::Move(box, glm::vec3(10.0f, 0.0f, 0.0f), 1.0f)
                                 .SetLoops(loops)
                                 .SetAutoKill(false);
        EXPECT_EQ(handle.Duration(), 1.0f) << loops;
        handle.Kill();
    }
}

TEST_F(TweenTest, BadLengthsOfTimeAreLoggedAndMadeHarmless) {
    // A duration that is negative or not a number acts like zero, so the box is at 10 after the
    // first frame. A delay of that kind acts like none, so the box has made a normal quarter of
    // its way, 2.5.
    const struct {
        const char* name;
        float duration;
        float delay;
        float xAfterAFrame;
    } cases[] = {
        {"zero duration ends at once", 0.0f, 0.0f, 10.0f},
        {"negative duration", -1.0f, 0.0f, 10.0f},
        {"duration not a number", std::nanf(""), 0.0f, 10.0f},
        {"negative delay", 1.0f, -2.0f, 2.5f},
        {"delay not a number", 1.0f, std::nanf(""), 2.5f},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.name);
        // A capture for each case starts the count of warnings at zero.
        engine::LogCapture captured;
        engine::GameObject& box = Object();
        Tweens::Move(box, glm::vec3(10.0f, 0.0f, 0.0f), bad.duration).SetDelay(bad.delay);
        Frame(kQuarter);
        EXPECT_NEAR(X(box), bad.xAfterAFrame, kTolerance);
        // Comparisons with a value that is not a number are false, so this also sorts out those
        // cases. Zero is a valid length and must not be logged.
        const bool fine = bad.duration >= 0.0f && bad.delay >= 0.0f;
        EXPECT_EQ(captured.Count("not a length of time", engine::LogLevel::Warning),
                  fine ? 0u : 1u);
    }
}

// --- Starting values ---------------------------------------------------------------------

TEST_F(TweenTest, StartIsReadWhenTheTweenBeginsNotWhenItIsMade) {
    engine::GameObject& box = Object();
    Tweens::Move(box, glm::vec3(10.0f, 0.0f, 0.0f), 1.0f).SetDelay(0.5f);
    box.transform().SetPosition(glm::vec3(2.0f, 0.0f, 0.0f));
    Frame(kQuarter);
    // The box is moved once more while the delay runs. The tween must leave from 6, where the box
    // is when the delay ends, and not from 0 or 2, where it was earlier.
    box.transform().SetPosition(glm::vec3(6.0f, 0.0f, 0.0f));
    Frame(kQuarter);
    EXPECT_NEAR(X(box), 6.0f, kTolerance);
    Frame(kQuarter);
    EXPECT_NEAR(X(box), 7.0f, kTolerance) << "from 6, a quarter of the way to 10";
}

TEST_F(TweenTest, FromAndRelativeSetTheEnds) {
    engine::GameObject& fromBox = Object(glm::vec3(5.0f, 0.0f, 0.0f));
    engine::GameObject& relativeBox = Object(glm::vec3(2.0f, 0.0f, 0.0f));
    // From replaces the start, so the 5 the box stands at plays no part: halfway between -10 and
    // 10 is 0.
    Tweens::Move(fromBox, glm::vec3(10.0f, 0.0f, 0.0f), 1.0f).From(glm::vec3(-10.0f, 0, 0));
    // The end is now an offset from the start: 2 + 4 = 6, with 4 at half time.
    Tweens::Move(relativeBox, glm::vec3(4.0f, 0.0f, 0.0f), 1.0f).SetRelative();
    Play(0.5);
    EXPECT_NEAR(X(fromBox), 0.0f, kTolerance);
    EXPECT_NEAR(X(relativeBox), 4.0f, kTolerance);
    Play(0.5);
    EXPECT_NEAR(X(relativeBox), 6.0f, kTolerance);
}

TEST_F(TweenTest, ChangeStartToCurrentLeavesFromWhereTheTargetIs) {
    engine::GameObject& camera = Object();
    // The tween must outlive its end, since it is later found by its id and played again.
    TweenHandle toMenu =
        Tweens::Move(camera, glm::vec3(10.0f, 0.0f, 0.0f), 1.0f).SetAutoKill(false).SetId("toMenu");
    Play(1.0);
    // The tween has finished at 10, and the camera is then put elsewhere by other means.
    camera.transform().SetPosition(glm::vec3(20.0f, 0.0f, 0.0f));
    Tweens::Pause(camera);
    // The result is the number of tweens changed, here the one with this id.
    EXPECT_EQ(Tweens::ChangeStartToCurrent("toMenu"), 1);
    Tweens::Restart("toMenu");
    EXPECT_NEAR(X(camera), 20.0f, kTolerance);
    Play(0.5);
    // Halfway from 20 to 10 is 15; with the old start of 0 it would be 5.
    EXPECT_NEAR(X(camera), 15.0f, kTolerance);
    EXPECT_TRUE(toMenu.IsPlaying());
}

// --- Clocks and frames -------------------------------------------------------------------

TEST_F(TweenTest, RealTimeTweensRunWhileTheGameIsPaused) {
    engine::GameObject& scaled = Object();
    engine::GameObject& real = Object();
    Tweens::Move(scaled, glm::vec3(10.0f, 0.0f, 0.0f), 1.0f);
    Tweens::Move(real, glm::vec3(10.0f, 0.0f, 0.0f), 1.0f).SetTimeMode(engine::TimeMode::Realtime);
    // At scale 0 the scaled tween gets no time at all, while the other runs its half second.
    engine::Time::SetTimeScale(0.0f);
    Play(0.5);
    EXPECT_EQ(X(scaled), 0.0f);
    EXPECT_NEAR(X(real), 5.0f, kTolerance);
    // At double speed a quarter second counts as half a second for the scaled tween, which brings
    // it to 5. The real-time one ignores the scale and is at 0.75 s, so 7.5.
    engine::Time::SetTimeScale(2.0f);
    Frame(kQuarter);
    EXPECT_NEAR(X(scaled), 5.0f, kTolerance);
    EXPECT_NEAR(X(real), 7.5f, kTolerance);
}

// Makes a tween from inside the frame, in its Update.
class TweenMaker : public engine::Component {
  public:
    void Update() override {
        // The flag keeps it to one tween; a new one each frame would start the move over and spoil
        // the positions checked.
        if (!made) {
            made = true;
            handle = Tweens::Move(gameObject(), glm::vec3(10.0f, 0.0f, 0.0f), 1.0f);
        }
    }
    bool made = false;
    TweenHandle handle;
};

TEST_F(TweenTest, ATweenMadeDuringAFrameFirstMovesInTheNext) {
    // Whether the maker's Update runs before the manager's or after it, the frame in which
    // the tween is made does not count towards it.
    for (bool makerFirst : {true, false}) {
        SCOPED_TRACE(makerFirst ? "maker first" : "manager first");
        engine::GameObject& maker = Object();
        if (makerFirst) {
            maker.AddComponent<TweenMaker>();
        }
        // The order of creation decides whose Update runs first. If there is no manager yet,
        // Instance makes it here, after the component of the first pass; the second pass finds it
        // in place and adds its component afterwards.
        if (tween::TweenManager::Find() == nullptr) {
            ASSERT_NE(tween::TweenManager::Instance(), nullptr);
        }
        if (!makerFirst) {
            maker.AddComponent<TweenMaker>();
        }
        Frame(kQuarter);
        EXPECT_TRUE(maker.GetComponent<TweenMaker>()->made);
        // Were the frame of making counted, the box would already be at 2.5 when the manager runs
        // second.
        EXPECT_EQ(X(maker), 0.0f);
        Frame(kQuarter);
        EXPECT_NEAR(X(maker), 2.5f, kTolerance);
    }
}

// Restarts a tween from inside the frame, once, when told to.
class TweenRestarter : public engine::Component {
  public:
    // The test sets the handle first and then arms it, so the restart falls inside the next frame
    // and happens once.
    void Update() override {
        if (armed) {
            armed = false;
            handle.Restart();
        }
    }
    bool armed = false;
    TweenHandle handle;
};

TEST_F(TweenTest, ATweenRestartedDuringAFrameFirstMovesInTheNext) {
    engine::GameObject& box = Object();
    // Made before the manager, so its Update comes first in every frame.
    TweenRestarter& restarter = box.AddComponent<TweenRestarter>();
    restarter.handle = Tweens::Move(box, glm::vec3(10.0f, 0.0f, 0.0f), 1.0f).SetAutoKill(false);
    // The box gets to 5 before the restart, so its return to 0 can be seen.
    Play(0.5);
    restarter.armed = true;
    Frame(kQuarter);
    // The restart comes before the manager's Update in this same frame, yet the box stays at the
    // start; counting the frame would put it at 2.5.
    EXPECT_NEAR(X(box), 0.0f, kTolerance);
    Frame(kQuarter);
    EXPECT_NEAR(X(box), 2.5f, kTolerance);
}

TEST_F(TweenTest, OneManagerPerEngineKeptAcrossSceneLoads) {
    // The scene is empty; it only serves to have the current one, with the box in it, unloaded.
    engine().RegisterScene("Next", [] {});
    engine::GameObject& box = Object();
    TweenHandle onBox = Tweens::Move(box, glm::vec3(1.0f), 1.0f);
    float number = 0.0f;
    // This tween has no object as its target, so the change of scene takes nothing away from it.
    TweenHandle free =
        Tweens::Float([&] { return number; }, [&](float v) { number = v; }, 1.0f, 1.0f);
    tween::TweenManager* manager = tween::TweenManager::Find();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(tween::TweenManager::Instance(), manager);
    ASSERT_TRUE(engine::LoadScene("Next"));
    Frame(kQuarter);
    // The same pointer as before the load shows that the manager was kept and not made again.
    EXPECT_EQ(tween::TweenManager::Find(), manager);
    EXPECT_FALSE(onBox.valid()) << "its target went with the scene";
    EXPECT_TRUE(free.valid());
    // The free tween carried on through the load: a quarter of the way from 0 to 1.
    EXPECT_NEAR(number, 0.25f, kTolerance);
}

}  // namespace
