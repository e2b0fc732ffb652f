/*
 * Exercises a countdown timer that can be driven by two clocks. Run steps the engine's game clock
 * frame by frame and calls UpdateTimer after each step, while the wall-clock tests move wallNow by
 * hand and call UpdateTicks or build a timer with a start date. The fixture redirects Timer::Now
 * to wallNow, so no test waits for real time to pass. Listener calls and the answer sent to a
 * named event are checked on the same timers.
 */
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventManager.h"
#include "framework/timers/Timer.h"
#include "platform/engine/time/Time.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Framework::Timers {
namespace {

using namespace std::chrono_literals;
using Events::GameEventArgs;

constexpr double kFrame = 1.0 / 60.0;

class TimerTest : public testsupport::EngineFixture {
  protected:
    TimerTest() {
        Timer::Now = [this] { return wallNow; };
    }
    // Timer::Now is static and outlives the fixture, and the function set in the constructor
    // captures this. It has to be replaced before wallNow is destroyed, or a later reading would
    // go through a dead object.
    ~TimerTest() override {
        Timer::Now = [] { return Timer::Clock::now(); };
    }

    // Frames of the game's clock, each followed by the timer's update.
    void Run(Timer& timer, double seconds, bool ignoreTimeScale = false) {
        // Adding a half rounds to the nearest whole frame. 4.9 s is 294 frames, and a quotient a
        // hair under 294 would otherwise be cut to 293.
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i) {
            Frame(kFrame);
            timer.UpdateTimer(ignoreTimeScale);
        }
    }

    Timer::Clock::time_point wallNow = Timer::Clock::time_point(1'800'000'000s);
};

TEST_F(TimerTest, ListenersAreCalledOnceWhenTheTimeRunsOut) {
    Timer timer(5s);
    int calls = 0;
    timer.AddListener([&] { ++calls; });
    Run(timer, 4.9);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(timer.IsUp());
    // The first run ends 6 frames short of the 300 that make 5 s. These 12 more reach 306, so the
    // crossing lies well inside this run and rounding cannot shift it.
    Run(timer, 0.2);
    EXPECT_EQ(calls, 1);
    Run(timer, 3.0);
    EXPECT_EQ(calls, 1) << "a timer that ran out stays still";
}

TEST_F(TimerTest, AListenerAddedAfterTheTimeRanOutIsCalledAtOnce) {
    Timer timer(5s);
    Run(timer, 5.5);
    ASSERT_TRUE(timer.IsUp());
    int calls = 0;
    timer.AddListener([&] { ++calls; });
    EXPECT_EQ(calls, 1);
}

TEST_F(TimerTest, ARemovedListenerIsNotCalled) {
    Timer timer(1s);
    int kept = 0;
    int removed = 0;
    timer.AddListener([&] { ++kept; });
    const auto id = timer.AddListener([&] { ++removed; });
    timer.RemoveListener(id);
    Run(timer, 1.5);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(removed, 0);
}

TEST_F(TimerTest, TheGameClockCountsScaledTimeUnlessToldNotToAndStandsStillWhenPaused) {
    struct Case {
        const char* label;
        float timeScale;
        bool ignoreTimeScale;
        double left;  // of 10 s after 2 s of real frames
    };
    // Two real seconds at double speed take 4 s off, leaving 6, or 2 s when the scale is ignored,
    // leaving 8. The paused case ignores the scale as well and still loses nothing, so a scale of
    // zero stops the timer even then.
    const Case cases[] = {
        {"scaled at twice the speed", 2.0f, false, 6.0},
        {"real time at twice the speed", 2.0f, true, 8.0},
        {"scaled at half speed", 0.5f, false, 9.0},
        {"paused", 0.0f, true, 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::Time::SetTimeScale(c.timeScale);
        Timer timer(10s);
        Run(timer, 2.0, c.ignoreTimeScale);
        EXPECT_NEAR(timer.CurrentTotalSeconds(), c.left, 1e-3);
        EXPECT_DOUBLE_EQ(timer.TotalTimeSpan(), 10.0);
    }
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(TimerTest, TheWallClockCountsWhatPassedBetweenReadings) {
    Timer timer(2h);
    // 1:58:30 of the 2 hours passes in one jump with no frames run, which leaves 1 minute 30
    // seconds. The later 2 minutes overshoot that by 30 s.
    wallNow += 1h + 58min + 30s;
    timer.UpdateTicks();
    EXPECT_EQ(timer.Hours(), 0);
    EXPECT_EQ(timer.Minutes(), 1);
    EXPECT_EQ(timer.Seconds(), 30);
    int calls = 0;
    timer.AddListener([&] { ++calls; });
    wallNow += 2min;
    timer.UpdateTicks();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(timer.Minutes(), 0) << "a timer that ran out reads nothing left";
}

TEST_F(TimerTest, ACountdownContinuedFromADateHasOnlyWhatIsLeft) {
    // The second argument is when the countdown began. Of 3907 s, 300 are gone, leaving 3607 s, or
    // 1:00:07, while TotalTimeSpan still reports the full length.
    Timer started(1h + 5min + 7s, wallNow - 5min, "");
    EXPECT_EQ(started.Hours(), 1);
    EXPECT_EQ(started.Minutes(), 0);
    EXPECT_EQ(started.Seconds(), 7);
    EXPECT_DOUBLE_EQ(started.TotalTimeSpan(), 3907.0);

    Timer over(5s, wallNow - 10s, "");
    int calls = 0;
    over.AddListener([&] { ++calls; });
    EXPECT_EQ(calls, 1) << "it ran out while the game was away";
}

TEST_F(TimerTest, ARequestIsAnsweredWithTheTimerOnTheEventNamed) {
    Timer timer(30s, "RequestGiftTimer");
    std::vector<const Timer*> answers;
    auto hear = [&](const void*, const GameEventArgs& args) {
        answers.push_back(args.GetObject<Timer>(0));
    };
    const auto answer = Events::EventSubscription::Subscribe(
        "GiftTimerAnswer", Events::NotifyEvent::BindCallable(hear));
    // The argument names the event to answer on, so the asker picks where the reply arrives. The
    // timer answers without having been updated.
    Events::GameEventManager::Instance().Notify("RequestGiftTimer",
                                                GameEventArgs{"GiftTimerAnswer"});
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers[0], &timer);

    timer.UnsubscribeTimer();
    Events::GameEventManager::Instance().Notify("RequestGiftTimer",
                                                GameEventArgs{"GiftTimerAnswer"});
    EXPECT_EQ(answers.size(), 1U);
}

}  // namespace
}  // namespace Kestrow::Framework::Timers
