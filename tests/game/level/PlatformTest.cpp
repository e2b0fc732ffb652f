/*
 * Drives single platforms through swing, landing, freeze, fireball, flash and drop, and reads
 * their yaw and flags after an exact number of physics steps. A test makes a platform with chosen
 * timing, steps the clock by sixteenths of a second and acts on the platform between steps. Since
 * the clock is exact in binary, a check can sit one step before an event and another right on it.
 * The spawner with its score and platform count is shared by all rounds of a test, so rounds that
 * read them reset them first, and looped rounds destroy their platform before the next.
 */
#include <gtest/gtest.h>

#include "game/gameplay/GameManager.h"
#include "game/level/Platform.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/math/AnimationCurve.h"
#include "tests/game/level/TowerFixture.h"

namespace {

using Kestrow::Pelloran::Gameplay::GameManager;
using Kestrow::Pelloran::Level::Platform;

// With frames of 1/16 s the swing begins at the first physics step and the frame k after it
// shows the angle of swing time (k - 1) / 16 s.
constexpr int kFramesToOneSecondOfSwing = 17;

// Runs without a GameManager, so platforms here do not drop in; FallingPlatformTest adds one.
class PlatformTest : public leveltest::TowerFixture {};

TEST_F(PlatformTest, ASwingTakesTwoSecondsAt90DegreesAndRestsAt180) {
    for (const float direction : {1.0f, -1.0f}) {
        SCOPED_TRACE(direction);
        Platform& platform = MakePlatform(Timing(90.0f, direction, 0.0f));
        // The yaw starts 90 degrees short of rest on the side the direction picks: 90 for 1, 270
        // for -1. It covers those 90 degrees in the 2 s of TimeToTravel, so it turns at 45 degrees
        // a second, half the Speed value.
        EXPECT_FLOAT_EQ(platform.CurrentYaw(), direction > 0.0f ? 90.0f : 270.0f);
        Steps(1);
        EXPECT_TRUE(platform.animating);
        // Step 1 starts the swing at time 0, so step 32 shows 31/16 s and step 33 reaches the full
        // 2 s.
        Steps(31);
        EXPECT_FALSE(platform.IsDestinationReached()) << "still swinging at 2 s less a frame";
        Steps(1);
        EXPECT_TRUE(platform.IsDestinationReached());
        EXPECT_FALSE(platform.canMove);
        EXPECT_FLOAT_EQ(platform.CurrentYaw(), 180.0f);
        engine::Destroy(platform.gameObject());
        Steps(1);
    }
}

TEST_F(PlatformTest, ALandingHalfwayStopsTheSwingAt135Or225AndScoresAtOnce) {
    struct Case {
        float direction;
        float stoppedAt;
    };
    for (const Case c : {Case{1.0f, 135.0f}, Case{-1.0f, 225.0f}}) {
        SCOPED_TRACE(c.direction);
        // Both rounds use the same spawner, so the count and score of the first have to be cleared
        // before the second.
        spawner->InitValues();
        spawner->SetScore(0);
        Platform& platform = MakePlatform(Timing(90.0f, c.direction, 0.0f));
        Steps(kFramesToOneSecondOfSwing);
        ASSERT_FLOAT_EQ(platform.CurrentYaw(), c.stoppedAt);
        // The landing moves the bar to targetX, so this must be set before the call. The checks
        // that follow run without a step between, which demands that the landing is handled inside
        // the call.
        platform.targetX = 0.25f;
        platform.onPlayerJumped(true);
        EXPECT_EQ(spawner->Score(), 1);
        EXPECT_TRUE(platform.IsDestinationReached());
        EXPECT_FLOAT_EQ(platform.transform().localPosition().x, 0.25f);
        // 40 steps are 2.5 s, well beyond the 1 s the swing had left, so a bar that kept turning
        // would have reached 180 by now.
        Steps(40);
        EXPECT_FLOAT_EQ(platform.CurrentYaw(), c.stoppedAt) << "the stopped bar stays put";
        EXPECT_EQ(spawner->Score(), 1) << "a stopped bar does not score again";
        engine::Destroy(platform.gameObject());
        Steps(1);
    }
}

// Frame 32 of a 2 s swing shows the angle of 31/16 s and is its last: the next step would end
// the swing. A landing then stops the bar there and counts it once, as anywhere in the swing.
TEST_F(PlatformTest, ALandingInTheLastFrameOfASwingStopsItThereAndCountsItOnce) {
    struct Case {
        float direction;
        float stoppedAt;
    };
    // 31/16 s at 45 degrees a second is 87.1875 degrees: 90 + 87.1875 = 177.1875 one way, 270 -
    // 87.1875 = 182.8125 the other.
    for (const Case c : {Case{1.0f, 177.1875f}, Case{-1.0f, 182.8125f}}) {
        SCOPED_TRACE(c.direction);
        spawner->InitValues();
        spawner->SetScore(0);
        Platform& platform = MakePlatform(Timing(90.0f, c.direction, 0.0f));
        Steps(32);
        ASSERT_FALSE(platform.IsDestinationReached());
        ASSERT_FLOAT_EQ(platform.CurrentYaw(), c.stoppedAt);
        platform.onPlayerJumped(true);
        // The first of these steps is the one that would have finished the swing, and finishing it
        // as well would count the bar a second time.
        Steps(8);
        EXPECT_FLOAT_EQ(platform.CurrentYaw(), c.stoppedAt) << "not turned on to rest";
        EXPECT_FALSE(platform.IsSwinging());
        EXPECT_EQ(spawner->currentPlatformsCount, 1) << "counted at rest once";
        EXPECT_EQ(spawner->Score(), 1);
        engine::Destroy(platform.gameObject());
        Steps(1);
    }
}

TEST_F(PlatformTest, AFrozenPlatformResumesFromTheSameAngle) {
    Platform& platform = MakePlatform(Timing(90.0f, 1.0f, 0.0f));
    // Nine steps show the angle of 8/16 s: 90 + 0.5 * 45 = 112.5.
    Steps(9);
    const float frozenAt = platform.CurrentYaw();
    EXPECT_FLOAT_EQ(frozenAt, 112.5f);
    platform.SetFrozen(true);
    // 50 steps are 3.125 s, longer than the whole swing, so a freeze that only hid the motion
    // would show as a jump on release.
    Steps(50);
    EXPECT_FLOAT_EQ(platform.CurrentYaw(), frozenAt);
    EXPECT_FALSE(platform.IsDestinationReached());
    platform.SetFrozen(false);
    Steps(1);
    EXPECT_GT(platform.CurrentYaw(), frozenAt);
    // One step turns the bar by 45/16 = 2.8125 degrees, just under the 3 allowed here.
    EXPECT_LT(platform.CurrentYaw(), frozenAt + 3.0f);
    // 0.5 s of the 2 s swing went before the freeze; 1.5 s are left after it.
    Steps(22);
    EXPECT_FALSE(platform.IsDestinationReached());
    // This is the 24th step since the release, and 24/16 s is the 1.5 s that were left.
    Steps(1);
    EXPECT_TRUE(platform.IsDestinationReached());
}

TEST_F(PlatformTest, AFrozenPlatformDoesNotCountDownToItsStart) {
    Platform& platform = MakePlatform(Timing(90.0f, 1.0f, 1.0f));
    platform.SetFrozen(true);
    Steps(40);
    EXPECT_FALSE(platform.animating);
    platform.SetFrozen(false);
    // The 40 frozen steps count for nothing: the full 1 s, 16 steps, is still to come after the
    // release.
    Steps(15);
    EXPECT_FALSE(platform.animating);
    Steps(1);
    EXPECT_TRUE(platform.animating) << "1 s of unfrozen physics time";
}

TEST_F(PlatformTest, StartTimesCountOnThePlatformsOwnClock) {
    struct Case {
        float delayAfterStart;
        int stepsToStart;
    };
    // The steps are the delay times 16, but never fewer than one: a delay of 0 or a negative one
    // starts the swing on the first step, not at creation.
    for (const Case c : {Case{1.0f, 16}, Case{-0.5f, 1}, Case{0.0f, 1}, Case{0.25f, 4}}) {
        SCOPED_TRACE(c.delayAfterStart);
        Platform& platform = MakePlatform(Timing(90.0f, 1.0f, c.delayAfterStart));
        Steps(c.stepsToStart - 1);
        EXPECT_FALSE(platform.animating);
        Steps(1);
        EXPECT_TRUE(platform.animating);
        engine::Destroy(platform.gameObject());
        Steps(1);
    }
}

TEST_F(PlatformTest, AFireballPointsItsWayOnlyOnTheFirstHalfAndThenVanishes) {
    for (const float direction : {1.0f, -1.0f}) {
        SCOPED_TRACE(direction);
        Platform& platform = MakePlatform(Timing(90.0f, direction, 0.0f));
        // Set after the platform is initialized but before its first step, so the whole swing runs
        // as a fireball.
        platform.isFireball = true;
        Steps(20);
        EXPECT_EQ(platform.GetDirection(), direction);
        // Neither call is undone in this round, so everything below happens on a platform that is
        // both frozen and stopped.
        platform.SetFrozen(true);
        platform.stop(false);
        Steps(12);
        EXPECT_EQ(platform.GetDirection(), direction) << "neither freeze nor stop holds it";
        // Step 33, 2 s into the swing, is where the second half begins and the direction reads 0.
        Steps(1);
        EXPECT_TRUE(platform.secondRound);
        EXPECT_EQ(platform.GetDirection(), 0.0f);
        // The tolerance of 3 degrees allows for one step's turn of 2.8125.
        EXPECT_NEAR(platform.CurrentYaw(), 180.0f, 3.0f);
        Steps(16);
        EXPECT_NEAR(platform.CurrentYaw(), direction > 0.0f ? 225.0f : 135.0f, 0.01f)
            << "it sweeps on through the stack";
        // The second half also takes 2 s: with the 16 steps above this makes 31, and the 32nd
        // switches the object off.
        Steps(15);
        EXPECT_TRUE(platform.gameObject().activeSelf());
        Steps(1);
        EXPECT_FALSE(platform.gameObject().activeSelf());
        engine::Destroy(platform.gameObject());
        Steps(1);
    }
}

TEST_F(PlatformTest, FlashFollowsTheCurveAndEndsOnItsLastValue) {
    spawner->blockFlashDuration = 0.5f;
    // The curve falls from 1 to 0.25 over the flash. Four steps are 0.25 s, half of the 0.5 s
    // duration, which gives 1 - 0.375 = 0.625.
    spawner->blockFlashCurve = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.25f);
    // A start delay of 100 s keeps the bar from swinging while only its colour is watched.
    Platform& platform = MakePlatform(Timing(90.0f, 1.0f, 100.0f));
    platform.Flash();
    Steps(4);
    EXPECT_NEAR(platform.colorAdditive.r, 0.625f, 1e-5f);
    Steps(20);
    EXPECT_FLOAT_EQ(platform.colorAdditive.g, 0.25f);

    spawner->blockFlashDuration = 0.0f;
    // The finished flash left 0.25 behind, so the colour is cleared first. The curve begins at 1,
    // so a flash that did start would show.
    platform.colorAdditive = glm::vec4(0.0f);
    platform.Flash();
    Steps(4);
    EXPECT_EQ(platform.colorAdditive.r, 0.0f) << "a zero duration does nothing";
}

// However often landings ask for it, a flash starts at most three times in any second, and a
// new one ends the one before it, so one bar at a time is white.
TEST_F(PlatformTest, FlashesStartAtMostThreeASecondOneBarAtATime) {
    struct RequestCase {
        const char* name;
        int stepsApart;  // steps of 1/16 s between two requests
        int started;     // flashes started by 24 requests
    };
    const RequestCase cases[] = {
        {"every step", 1, 4},      // 1.44 s of requests: at 0, 0.375, 0.75, 1.125 s
        {"every 0.25 s", 4, 12},   // every second one
        {"every 0.375 s", 6, 24},  // all of them: no closer than the spacing
    };
    spawner->blockFlashDuration = 0.5f;
    spawner->blockFlashCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    // A flash one step after it started, whichever bar it is on.
    constexpr float kFirstStepLevel = 0.125f;
    Platform& a = MakePlatform(Timing(90.0f, 1.0f, 100.0f));
    Platform& b = MakePlatform(Timing(90.0f, -1.0f, 100.0f));
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        Steps(32);  // past the spacing and the last flash
        int started = 0;
        for (int request = 0; request < 24; ++request) {
            // With requests every step the starts fall on 0, 6, 12 and 18, and with every second
            // one taken they are even too, so both cases flash only a. The third case alternates
            // between the bars, and since a flash lasts 8 steps and the spacing is 6, each start
            // there has to cut off the other bar's flash.
            Platform& asked = request % 2 == 0 ? a : b;
            asked.Flash();
            Steps(1);
            // A refused request may leave an older flash running on the same bar, so IsFlashing
            // alone would count too many. Only a flash one step old stands at exactly 0.125, which
            // is 1/16 s of 0.5 s and exact in binary.
            started += asked.IsFlashing() && asked.colorAdditive.r == kFirstStepLevel ? 1 : 0;
            ASSERT_FALSE(a.IsFlashing() && b.IsFlashing()) << "request " << request;
            Steps(c.stepsApart - 1);
        }
        EXPECT_EQ(started, c.started);
    }
    Steps(32);
    // The last request went to b and cut a's flash short, which resets a's colour. A flash that
    // runs its full length keeps the curve's last value instead, as the test above shows.
    EXPECT_EQ(a.colorAdditive, glm::vec4(0.0f)) << "an ended flash leaves no colour behind";
}

TEST_F(PlatformTest, MoveToFinalPositionSnapsToRestAndScores) {
    spawner->InitValues();
    Platform& platform = MakePlatform(Timing(90.0f, -1.0f, 0.0f));
    Steps(10);
    platform.MoveToFinalPosition();
    // These steps run past step 33, where the swing would have ended by itself, so the score of 1
    // also shows that the bar is not scored again there.
    Steps(30);
    EXPECT_FLOAT_EQ(platform.CurrentYaw(), 180.0f);
    EXPECT_TRUE(platform.IsDestinationReached());
    EXPECT_EQ(spawner->Score(), 1);
}

class FallingPlatformTest : public leveltest::TowerFixture {
  protected:
    // The run has to exist before any platform is made, because a platform already reports whether
    // it waits to drop right after MakePlatform.
    FallingPlatformTest() {
        GameManager& run = engine().CreateGameObject("Run").AddComponent<GameManager>();
        run.platformsShouldFall = true;
    }
};

TEST_F(FallingPlatformTest, APlatformThatFallsWaitsForItsStartOnlyOnce) {
    struct Case {
        float delayAfterStart;
        float startedTime;  // an endless extension's offset into the run
        int dropSteps;
    };
    // The wait is the delay less the offset into the run, times 16 steps: (1.0 - 0) * 16 = 16 and
    // (1.5 - 1.0) * 16 = 8.
    for (const Case c : {Case{1.0f, 0.0f, 16}, Case{1.5f, 1.0f, 8}}) {
        SCOPED_TRACE(c.delayAfterStart);
        Platform& platform = MakePlatform(Timing(90.0f, 1.0f, c.delayAfterStart), c.startedTime);
        EXPECT_TRUE(platform.IsDropWaiting());
        EXPECT_FLOAT_EQ(platform.transform().localPosition().y, Platform::kHiddenHeight);
        Steps(c.dropSteps - 1);
        EXPECT_TRUE(platform.IsDropWaiting());
        Steps(1);
        EXPECT_FALSE(platform.IsDropWaiting());
        EXPECT_FLOAT_EQ(platform.transform().localPosition().y, 0.0f);
        // A single step is enough. Counting the start delay again after the drop would hold the
        // swing back for many more.
        Steps(1);
        EXPECT_TRUE(platform.animating) << "the drop already waited out its start time";
        engine::Destroy(platform.gameObject());
        Steps(1);
    }
}

TEST_F(FallingPlatformTest, APlatformWithoutAStartDelayDoesNotFall) {
    // The start time has already passed, so there is nothing to wait for: the platform skips the
    // hidden height and swings on its first step.
    Platform& platform = MakePlatform(Timing(90.0f, 1.0f, -0.5f));
    EXPECT_FALSE(platform.IsDropWaiting());
    Steps(1);
    EXPECT_TRUE(platform.animating);
}

}  // namespace
