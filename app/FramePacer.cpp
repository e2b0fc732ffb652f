#include "app/FramePacer.h"

#include <algorithm>

namespace Kestrow::Pelloran::App {

FramePacer::Clock::duration FramePacer::PeriodOf(int framesPerSecond) {
    const int rate = framesPerSecond >= 1 ? framesPerSecond : kDefaultFrameRate;
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
}

FramePacer::Clock::time_point FramePacer::NextFrameAt(Clock::time_point now, int framesPerSecond,
                                                      bool mayIdle) {
    if (!started_) {
        started_ = true;
        due_ = now;
        awakeUntil_ = std::max(awakeUntil_, now + kSettleTime);
    }
    idle_ = mayIdle && now >= awakeUntil_;
    // A game that asks for less than the idle rate keeps its own.
    const Clock::duration period =
        idle_ ? std::max(PeriodOf(framesPerSecond), PeriodOf(kIdleFrameRate))
              : PeriodOf(framesPerSecond);
    due_ += period;
    if (due_ < now) {
        due_ = now;
    }
    return due_;
}

void FramePacer::Wake(Clock::time_point now) {
    awakeUntil_ = std::max(awakeUntil_, now + kSettleTime);
    // A wake while idling starts the next frame now, as the full schedule's new start; one
    // at the full rate leaves the schedule as it is, so a finger held down does not make it
    // drift.
    if (idle_) {
        due_ = now;
        idle_ = false;
    }
}

}  // namespace Kestrow::Pelloran::App
