/*
 * Running tweens are steered here through handles or through filters by id, number or target, and
 * the tests check positions, callbacks and how long a tween lives. A typical test starts a linear
 * move on a new object, advances in quarter-second frames and reads x, so a move of 10 units in
 * one second gains 2.5 per frame. A tween removes itself on completing unless told otherwise, so
 * tests that go on using a finished one turn auto-kill off. The later tests cover destroyed
 * targets and callbacks that kill, restart or throw.
 */
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "tests/platform/tween/TweenTestFixture.h"

namespace {

using tween::LoopType;
using tween::TweenHandle;
using tween::Tweens;
using tweentest::kQuarter;
using tweentest::kTolerance;
using tweentest::TweenTest;

// --- Control -----------------------------------------------------------------------------

TEST_F(TweenTest, BackwardsFromMidwayStopsAtTheStartWithoutCompleting) {
    engine::GameObject& box = Object();
    int completes = 0;
    TweenHandle handle =
        Tweens::Move(box, glm::vec3(10.0f, 0.0f, 0.0f), 1.0f).SetAutoKill(false).OnComplete([&] {
            ++completes;
        });
    // Half of the second has passed, so x is 5 and two quarter frames backwards bring it to 0.
    Play(0.5);
    handle.PlayBackwards();
    EXPECT_TRUE(handle.IsBackwards());
    Frame(kQuarter);
    EXPECT_NEAR(X(box), 2.5f, kTolerance);
    Frame(kQuarter);
    EXPECT_NEAR(X(box), 0.0f, kTolerance);
    EXPECT_FALSE(handle.IsPlaying());
    // A further second shows that the tween rests at the start and does not turn round.
    Play(1.0);
    EXPECT_NEAR(X(box), 0.0f, kTolerance);
    // Arriving at the start is not a completion, so the callback stays silent.
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(handle.valid());
}

TEST_F(TweenTest, BackwardsAfterCompletingPlaysTheWholeWayBack) {
    engine::GameObject& box = Object();
    TweenHandle handle =
        Tweens::Move(box, glm::vec3(10.0f, 0.0f, 0.0f), 1.0f).SetAutoKill(false).SetDelay(0.5f);
    // The time covers the half-second delay plus the whole one-second move.
    Play(1.5);
    EXPECT_TRUE(handle.IsComplete());
    handle.PlayBackwards();
    Frame(kQuarter);
    EXPECT_NEAR(X(box), 7.5f, kTolerance) << "no delay on the way back";
    EXPECT_FALSE(handle.IsComplete());
    // Going forward from 7.5 needs one quarter, and reaching the end again sets the complete state
    // again.
    handle.PlayForward();
    Frame(kQuarter);
    EXPECT_NEAR(X(box), 10.0f, kTolerance);
    EXPECT_TRUE(handle.IsComplete());
}

TEST_F(TweenTest, RewindReturnsToTheStartPausedAndReplaysWithTheDelay) {
    engine::GameObject& box = Object();
    TweenHandle handle =
        Tweens::Move(box, glm::vec3(10.0f, 0.0f, 0.0f), 1.0f).SetAutoKill(false).SetDelay(0.25f);
    // A quarter of this time goes to the delay, which leaves half a second of movement and x at 5.
    Play(0.75);
    EXPECT_NEAR(X(box), 5.0f, kTolerance);
    handle.Rewind();
    EXPECT_NEAR(X(box), 0.0f, kTolerance);
    EXPECT_FALSE(handle.IsPlaying());
    // Rewinding also pauses, so time passing here must not move the box.
    Play(0.5);
    EXPECT_NEAR(X(box), 0.0f, kTolerance);
    handle.PlayForward();
    // The delay uses up this first quarter, and movement begins with the next one.
    Frame(kQuarter);
    EXPECT_NEAR(X(box), 0.0f, kTolerance) << "waits for its delay again";
    Frame(kQuarter);
    EXPECT_NEAR(X(box), 2.5f, kTolerance);
}

TEST_F(TweenTest, PauseAndResumeHoldTheTimeline) {
    engine::GameObject& box = Object();
    TweenHandle handle = Tweens::Move(box, glm::vec3(10.0f, 0.0f, 0.0f), 1.0f);
    Frame(kQuarter);
    handle.Pause();
    // The paused second is not added to the elapsed time, which stays at 0.25.
    Play(1.0);
    EXPECT_NEAR(X(box), 2.5f, kTolerance);
    EXPECT_NEAR(handle.Elapsed(), 0.25f, kTolerance);
    handle.Resume();
    Frame(kQuarter);
    EXPECT_NEAR(X(box), 5.0f, kTolerance);
}

TEST_F(TweenTest, RestartGoesBackToTheFirstStart) {
    // The box starts at 1 and not 0, so a restart that returned to the origin would be noticed.
    engine::GameObject& box = Object(glm::vec3(1.0f, 0.0f, 0.0f));
    int starts = 0;
    TweenHandle handle =
        Tweens::Move(box, glm::vec3(9.0f, 0.0f, 0.0f), 1.0f).SetAutoKill(false).OnStart([&] {
            ++starts;
        });
    Play(0.5);
    EXPECT_NEAR(X(box), 5.0f, kTolerance);
    handle.Restart();
    EXPECT_NEAR(X(box), 1.0f, kTolerance) << "the start read when it first began";
    // A restart counts as a new beginning, so OnStart fires a second time.
    EXPECT_EQ(starts, 2);
    Frame(kQuarter);
    // The move covers 8 units a second, so a quarter takes it from 1 to 3.
    EXPECT_NEAR(X(box), 3.0f, kTolerance);
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndFiresOnce) {
    // The end value depends on the loops: an even number of yoyo passes ends at the start, while
    // an endless tween has no last pass and takes its end value.
    const struct {
        const char* name;
        int loops;
        LoopType type;
        float endX;
    } cases[] = {
        {"one pass", 1, LoopType::Restart, 10.0f},
        {"yoyo pair ends where it began", 2, LoopType::Yoyo, 0.0f},
        {"endless ends at its end value", -1, LoopType::Yoyo, 10.0f},
    };
    for (const auto& run : cases) {
        SCOPED_TRACE(run.name);
        engine::GameObject& box = Object();
        int completes = 0;
        TweenHandle handle = Tweens::Move(box, glm::vec3(10.0f, 0.0f, 0.0f), 1.0f)
                                 .SetLoops(run.loops, run.type)
                                 .SetAutoKill(false)
                                 .OnComplete([&] { ++completes; });
        // After 1.25 s the single pass has already finished by itself, so both Complete calls must
        // do nothing for it. The other two rows are a quarter into their second pass.
        Play(1.25);
        handle.Complete();
        handle.Complete();
        EXPECT_NEAR(X(box), run.endX, kTolerance);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(handle.IsPlaying());
        // More time must neither move the box again nor repeat the callback.
        Play(1.0);
        EXPECT_NEAR(X(box), run.endX, kTolerance);
        EXPECT_EQ(completes, 1);
        // With auto-kill off the tween would otherwise stay alive into the next row.
        handle.Kill();
    }
}

TEST_F(TweenTest, CompletingNaturallyFiresOnceAndAutoKills) {
    engine::GameObject& box = Object();
    int completes = 0;
    TweenHandle handle =
        Tweens::Move(box, glm::vec3(10.0f, 0.0f, 0.0f), 0.5f).OnComplete([&] { ++completes; });
    Play(1.0);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(handle.valid());
    // The handle is stale by now, and calls through it must neither bring the tween back nor fire
    // the callback again.
    handle.Complete();
    handle.Restart();
    Play(1.0);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(tween::TweenManager::Find()->tweenCount(), 0u);
}

TEST_F(TweenTest, KillWithCompleteFiresTheCallback) {
    engine::GameObject& box = Object();
    int completes = 0;
    Tweens::Move(box, glm::vec3(10.0f, 0.0f, 0.0f), 1.0f).SetId("go").OnComplete([&] {
        ++completes;
    });
    // The second argument completes the tween before it is removed, which moves the box to its end
    // value; the result is the number of tweens reached.
    EXPECT_EQ(Tweens::Kill("go", true), 1);
    EXPECT_EQ(completes, 1);
    EXPECT_NEAR(X(box), 10.0f, kTolerance);
}

TEST_F(TweenTest, FiltersReachTheTweensTheyName) {
    // Each row holds a way to kill, the number of tweens it should reach and which of the three
    // survive. The kill functions are plain pointers, so the lambdas capture nothing and get the
    // box as an argument.
    const struct {
        const char* name;
        int (*kill)(engine::GameObject& box);
        int reached;
        bool aliveA, aliveNumbered, aliveOnOther;
    } cases[] = {
        {"string id", [](engine::GameObject&) { return Tweens::Kill("a"); }, 1, false, true, true},
        {"int id", [](engine::GameObject&) { return Tweens::Kill(7); }, 1, true, false, true},
        {"target", [](engine::GameObject& box) { return Tweens::Kill(box); }, 2, false, false,
         true},
        {"all", [](engine::GameObject&) { return Tweens::Kill(tween::TweenFilter::All()); }, 3,
         false, false, false},
        {"unknown id", [](engine::GameObject&) { return Tweens::Kill("nobody"); }, 0, true, true,
         true},
    };
    for (const auto& filtered : cases) {
        SCOPED_TRACE(filtered.name);
        engine::GameObject& box = Object();
        engine::GameObject& other = Object();
        // Two tweens share box and one belongs to other, so killing by target reaches two while
        // either id on box reaches one.
        TweenHandle a = Tweens::Move(box, glm::vec3(1.0f), 1.0f).SetId("a");
        TweenHandle numbered = Tweens::Scale(box, glm::vec3(2.0f), 1.0f).SetId(7);
        TweenHandle onOther = Tweens::Move(other, glm::vec3(1.0f), 1.0f).SetId("b");
        EXPECT_EQ(filtered.kill(box), filtered.reached);
        EXPECT_EQ(a.valid(), filtered.aliveA);
        EXPECT_EQ(numbered.valid(), filtered.aliveNumbered);
        EXPECT_EQ(onOther.valid(), filtered.aliveOnOther);
        // Survivors are removed so that the next row counts only its own three tweens.
        Tweens::Kill(tween::TweenFilter::All());
    }
}

TEST_F(TweenTest, ControlByIdPausesRestartsAndPlaysBackwards) {
    engine::GameObject& first = Object();
    engine::GameObject& second = Object();
    TweenHandle one =
        Tweens::Move(first, glm::vec3(10.0f, 0.0f, 0.0f), 1.0f).SetId("menu").SetAutoKill(false);
    TweenHandle two =
        Tweens::Move(second, glm::vec3(10.0f, 0.0f, 0.0f), 1.0f).SetId("menu").SetAutoKill(false);
    Play(0.5);
    EXPECT_EQ(Tweens::Pause("menu"), 2);
    EXPECT_FALSE(Tweens::IsPlaying("menu"));
    // Playing backwards also ends the pause, and both boxes go from 5 to 2.5 in the next quarter.
    EXPECT_EQ(Tweens::PlayBackwards("menu"), 2);
    Frame(kQuarter);
    EXPECT_NEAR(X(first), 2.5f, kTolerance);
    EXPECT_NEAR(X(second), 2.5f, kTolerance);
    EXPECT_EQ(Tweens::Restart("menu"), 2);
    EXPECT_TRUE(one.IsPlaying() && two.IsPlaying());
    EXPECT_NEAR(X(first), 0.0f, kTolerance);
}

TEST_F(TweenTest, ControlWithoutAManagerMakesNothing) {
    EXPECT_EQ(Tweens::Kill("any"), 0);
    EXPECT_EQ(Tweens::Restart(3), 0);
    EXPECT_FALSE(Tweens::IsPlaying(tween::TweenFilter::All()));
    // The manager is made on demand, and asking about tweens or killing them is no reason to make
    // one. The empty list of roots confirms that no object was added.
    EXPECT_EQ(tween::TweenManager::Find(), nullptr);
    EXPECT_TRUE(engine().roots().empty());
}

TEST_F(TweenTest, AnEmptyHandleIsHarmless) {
    TweenHandle none;
    // The setters can still be chained on an empty handle, and the callback would fail the test if
    // anything ran it.
    none.SetDelay(1.0f).SetId("x").OnComplete([] { FAIL(); });
    none.Restart();
    none.PlayBackwards();
    none.Complete();
    // Asking for completion as well must not run a callback either.
    none.Kill(true);
    EXPECT_FALSE(none.valid());
    EXPECT_FALSE(none.IsPlaying());
    EXPECT_EQ(none.Duration(), 0.0f);
    EXPECT_EQ(none.Elapsed(), 0.0f);
}

TEST_F(TweenTest, DurationAndElapsedWithAndWithoutLoops) {
    engine::GameObject& box = Object();
    TweenHandle handle = Tweens::Move(box, glm::vec3(1.0f), 0.5f).SetLoops(3, LoopType::Yoyo);
    // Three passes of 0.5 s make 1.5 s in total. At 0.75 s the tween is 0.25 s into its second
    // pass, which is what the calls with false report.
    Play(0.75);
    EXPECT_FLOAT_EQ(handle.Duration(), 1.5f);
    EXPECT_FLOAT_EQ(handle.Duration(false), 0.5f);
    EXPECT_FLOAT_EQ(handle.Elapsed(), 0.75f);
    EXPECT_FLOAT_EQ(handle.Elapsed(false), 0.25f);
    handle.SetLoops(-1);
    // Endless loops have no total length, so the duration is infinite and callers must not treat
    // it as an ordinary number.
    EXPECT_TRUE(std::isinf(handle.Duration()));
}

// --- Targets and callbacks ---------------------------------------------------------------

TEST_F(TweenTest, TweensOfADestroyedTargetDieQuietly) {
    engine::GameObject& box = Object();
    int writes = 0;
    int calls = 0;
    glm::vec4 colour(1.0f);
    TweenHandle move = Tweens::Move(box, glm::vec3(10.0f, 0.0f, 0.0f), 1.0f)
                           .OnUpdate([&] { ++calls; })
                           .OnComplete([&] { ++calls; });
    // A fade works through two functions and cannot tell which object they serve, so the box is
    // passed as well to tie the tween's life to it.
    TweenHandle fade = Tweens::Fade([&] { return colour; },
                                    [&](const glm::vec4& value) {
                                        colour = value;
                                        ++writes;
                                    },
                                    0.0f, 1.0f, &box);
    Frame(kQuarter);
    EXPECT_EQ(writes, 1);
    // The first frame already ran the update callback, so the counter starts afresh for the time
    // after the destruction.
    calls = 0;
    engine::Destroy(box);
    // Called before any frame has run, so the tween has to notice the lost target by itself
    // instead of writing to it or firing callbacks.
    move.Complete();
    Frame(kQuarter);
    Frame(kQuarter);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(move.valid());
    EXPECT_FALSE(fade.valid());
}

TEST_F(TweenTest, CallbacksComeInOrder) {
    engine::GameObject& box = Object();
    std::vector<std::string> calls;
    Tweens::Move(box, glm::vec3(10.0f, 0.0f, 0.0f), 0.5f)
        .SetDelay(0.25f)
        .OnStart([&] { calls.push_back("start " + std::to_string(X(box))); })
        .OnUpdate([&] { calls.push_back("update " + std::to_string(X(box))); })
        .OnComplete([&] { calls.push_back("complete"); });
    // The first quarter is spent on the delay, so start and the first update both see x at 0. The
    // next two frames give 5 and 10, and complete follows the last update.
    Play(1.5);
    const std::vector<std::string> expected = {"start 0.000000", "update 0.000000",
                                               "update 5.000000", "update 10.000000", "complete"};
    EXPECT_EQ(calls, expected);
}

TEST_F(TweenTest, ACallbackMayKillOrRestartTweens) {
    engine::GameObject& box = Object();
    engine::GameObject& other = Object();
    TweenHandle victim = Tweens::Move(other, glm::vec3(1.0f), 1.0f);
    int passes = 0;
    TweenHandle looper = Tweens::Move(box, glm::vec3(10.0f, 0.0f, 0.0f), 0.25f);
    // Both callbacks run while tweens are being updated, so killing one and restarting another
    // must not upset that pass. The lambda refers to looper itself, which has to outlive the
    // tween.
    looper.OnUpdate([&] { Tweens::Kill(other); }).OnComplete([&] {
        // The first two completions restart the tween, which must save it from auto-kill. The
        // third does not, so it is removed.
        if (++passes < 3) {
            looper.Restart();
        }
    });
    // Three passes need 0.75 s, so two seconds leave room for an unwanted fourth to show up.
    Play(2.0);
    EXPECT_FALSE(victim.valid());
    EXPECT_EQ(passes, 3);
    EXPECT_FALSE(looper.valid());
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndTheTweenGoesOn) {
    engine::LogCapture captured;
    engine::GameObject& box = Object();
    // The exception is caught and logged once, and the move still reaches 5 after half a second.
    Tweens::Move(box, glm::vec3(10.0f, 0.0f, 0.0f), 1.0f).OnStart([] {
        throw std::runtime_error("boom");
    });
    Play(0.5);
    EXPECT_NEAR(X(box), 5.0f, kTolerance);
    EXPECT_EQ(captured.Count("boom", engine::LogLevel::Error), 1u);
}

}  // namespace
