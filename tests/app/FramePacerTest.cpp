#include <algorithm>
#include <chrono>
#include <vector>

#include <gtest/gtest.h>

#include "app/FramePacer.h"

namespace Kestrow::Pelloran::App {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using Clock = FramePacer::Clock;

const Clock::time_point kStart = Clock::time_point() + std::chrono::hours(1);

// Plays frames that each end `work` after they start, with the loop waking `overshoot` after
// the due time it slept to (or at once when a frame ends late), and returns when each frame
// began.
std::vector<Clock::time_point> FrameStarts(FramePacer& pacer, int rate,
                                           const std::vector<Clock::duration>& work,
                                           Clock::duration overshoot = {}) {
    std::vector<Clock::time_point> starts;
    Clock::time_point now = kStart;
    for (const Clock::duration frame : work) {
        starts.push_back(now);
        now += frame;
        const Clock::time_point due = pacer.NextFrameAt(now, rate);
        if (due > now) {
            now = due + overshoot;
        }
    }
    return starts;
}

TEST(FramePacer, AFrameRateBelowOneMeansSixtyAFrameRateAboveItIsKept) {
    struct Case {
        int asked;
        Clock::duration period;
    };
    const Case cases[] = {
        {60, microseconds(16'667)},
        {30, microseconds(33'333)},
        {0, microseconds(16'667)},
        {-1, microseconds(16'667)},
    };
    for (const Case& c : cases) {
        const auto period = std::chrono::duration_cast<microseconds>(FramePacer::PeriodOf(c.asked));
        EXPECT_NEAR(static_cast<double>(period.count()),
                    static_cast<double>(std::chrono::duration_cast<microseconds>(c.period).count()),
                    1.0)
            << "asked for " << c.asked;
    }
}

TEST(FramePacer, QuickFramesStartOnePeriodApart) {
    FramePacer pacer;
    const std::vector<Clock::time_point> starts =
        FrameStarts(pacer, 60, std::vector<Clock::duration>(10, milliseconds(2)));
    // The schedule starts where the first frame ends.
    const Clock::duration period = FramePacer::PeriodOf(60);
    EXPECT_EQ(starts[1] - starts[0], milliseconds(2) + period);
    for (std::size_t i = 2; i < starts.size(); ++i) {
        EXPECT_EQ(starts[i] - starts[i - 1], period) << "frame " << i;
    }
}

TEST(FramePacer, ASleepThatOvershootsIsMadeUpOnTheNextFrame) {
    FramePacer pacer;
    const std::vector<Clock::time_point> starts =
        FrameStarts(pacer, 60, std::vector<Clock::duration>(600, milliseconds(3)), milliseconds(1));
    // Ten seconds of frames stay on the schedule: each wakes a millisecond late, and none of
    // those milliseconds is added to the next.
    const Clock::duration period = FramePacer::PeriodOf(60);
    EXPECT_EQ(starts.back() - starts[1], period * 598);
}

TEST(FramePacer, ALateFrameIsFollowedAtOnceAndThePaceStartsAgainWithoutABurst) {
    FramePacer pacer;
    const Clock::duration period = FramePacer::PeriodOf(60);
    std::vector<Clock::duration> work(8, milliseconds(2));
    work[2] = milliseconds(100);  // a long frame: a hitch, a window being dragged
    const std::vector<Clock::time_point> starts = FrameStarts(pacer, 60, work);
    EXPECT_EQ(starts[3] - starts[2], milliseconds(100)) << "no sleep after a late frame";
    for (std::size_t i = 4; i < starts.size(); ++i) {
        EXPECT_EQ(starts[i] - starts[i - 1], period)
            << "frame " << i << " makes up none of the frames the hitch cost";
    }
}

TEST(FramePacer, AChangeOfRateTakesEffectFromTheNextFrame) {
    FramePacer pacer;
    Clock::time_point now = kStart;
    Clock::time_point due = pacer.NextFrameAt(now, FramePacer::kDefaultFrameRate);
    EXPECT_EQ(due - now, FramePacer::PeriodOf(FramePacer::kDefaultFrameRate));
    now = due;
    due = pacer.NextFrameAt(now, 30);
    EXPECT_EQ(due - now, FramePacer::PeriodOf(30));
}

// Frames of `work` each at the default rate, the loop allowing idling from the start, with a
// wake at the frames in `wakes` (just before they would sleep); the loop is woken at a due time
// on the idle schedule at `interrupt` after the sleep began when that comes first.
struct PacedFrame {
    Clock::time_point start;
    bool idle = false;
};
std::vector<PacedFrame> IdleFrames(FramePacer& pacer, int frames, Clock::duration work,
                                   const std::vector<int>& wakes = {},
                                   Clock::duration interrupt = std::chrono::hours(1)) {
    std::vector<PacedFrame> out;
    Clock::time_point now = kStart;
    for (int i = 0; i < frames; ++i) {
        out.push_back(PacedFrame{now, pacer.idle()});
        now += work;
        const Clock::time_point due = pacer.NextFrameAt(now, FramePacer::kDefaultFrameRate, true);
        const bool woken = std::find(wakes.begin(), wakes.end(), i + 1) != wakes.end();
        if (woken && pacer.idle() && now + interrupt < due) {
            now += interrupt;
            pacer.Wake(now);
            continue;
        }
        if (woken) {
            pacer.Wake(now);
        }
        now = std::max(now, due);
    }
    return out;
}

TEST(FramePacer, ItIdlesOnlyWhereTheLoopLetsItOnceTheSettleTimeHasPassedSinceTheStart) {
    struct Case {
        bool mayIdle;
        Clock::duration since;  // since the first frame ended
        int asked;
        bool idle;
        Clock::duration period;
    };
    const Clock::duration settle = FramePacer::kSettleTime;
    const Clock::duration idlePeriod = FramePacer::PeriodOf(FramePacer::kIdleFrameRate);
    const Case cases[] = {
        {false, settle * 10, 60, false, FramePacer::PeriodOf(60)},
        {true, settle - milliseconds(100), 60, false, FramePacer::PeriodOf(60)},
        {true, settle, 60, true, idlePeriod},
        {true, settle * 10, 60, true, idlePeriod},
        // A game that asks for less than the idle rate is not sped up by idling.
        {true, settle * 10, 10, true, FramePacer::PeriodOf(10)},
    };
    for (const Case& c : cases) {
        FramePacer pacer;
        pacer.NextFrameAt(kStart, c.asked, c.mayIdle);
        // Late against the schedule: started at once, the schedule starting again from it.
        const Clock::time_point now = kStart + c.since;
        ASSERT_EQ(pacer.NextFrameAt(now, c.asked, c.mayIdle), now);
        const Clock::time_point due = pacer.NextFrameAt(now, c.asked, c.mayIdle);
        EXPECT_EQ(due - now, c.period) << "may idle " << c.mayIdle << ", asked " << c.asked;
        EXPECT_EQ(pacer.idle(), c.idle) << "may idle " << c.mayIdle << ", asked " << c.asked;
    }
}

TEST(FramePacer, AWakeWhileIdlingStartsTheFrameAtOnceAndHoldsTheFullRateForTheSettleTime) {
    FramePacer pacer;
    const Clock::duration idlePeriod = FramePacer::PeriodOf(FramePacer::kIdleFrameRate);
    const Clock::duration fullPeriod = FramePacer::PeriodOf(FramePacer::kDefaultFrameRate);
    // Idle from frame 200 or so; a tap 5 ms into the sleep after frame 300.
    const int tapped = 301;
    const std::vector<PacedFrame> frames =
        IdleFrames(pacer, 600, milliseconds(2), {tapped}, milliseconds(5));
    ASSERT_TRUE(frames[tapped - 1].idle) << "the menu was idling before the tap";
    EXPECT_EQ(frames[tapped].start - frames[tapped - 1].start, milliseconds(2 + 5))
        << "the tap's frame waits for nothing";
    EXPECT_FALSE(frames[tapped].idle);
    EXPECT_EQ(frames[tapped + 1].start - frames[tapped].start, fullPeriod)
        << "the full schedule starts at the tap's frame";
    const Clock::time_point settled = frames[tapped].start + FramePacer::kSettleTime;
    for (std::size_t i = tapped + 1; i + 1 < frames.size(); ++i) {
        const Clock::duration step = frames[i + 1].start - frames[i].start;
        if (frames[i].start + milliseconds(2) < settled) {
            EXPECT_EQ(step, fullPeriod) << "frame " << i << " is within the settle time";
        } else if (frames[i].start > settled + idlePeriod) {
            EXPECT_EQ(step, idlePeriod) << "frame " << i << " is past the settle time";
        }
    }
}

TEST(FramePacer, WakesAtTheFullRateLeaveTheScheduleAsItIs) {
    // A finger held on the screen wakes the pacer every frame: overshoots are still made up.
    std::vector<int> everyFrame(600);
    for (int i = 0; i < 600; ++i) {
        everyFrame[static_cast<std::size_t>(i)] = i + 1;
    }
    FramePacer woken;
    const std::vector<PacedFrame> frames = IdleFrames(woken, 600, milliseconds(3), everyFrame);
    EXPECT_EQ(frames.back().start - frames[1].start, FramePacer::PeriodOf(60) * 598);
    for (const PacedFrame& frame : frames) {
        EXPECT_FALSE(frame.idle);
    }
}

}  // namespace
}  // namespace Kestrow::Pelloran::App
