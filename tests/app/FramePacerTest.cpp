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

}  // namespace
}  // namespace Kestrow::Pelloran::App
