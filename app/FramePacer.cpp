#include "app/FramePacer.h"

namespace Kestrow::Pelloran::App {

FramePacer::Clock::duration FramePacer::PeriodOf(int framesPerSecond) {
    const int rate = framesPerSecond >= 1 ? framesPerSecond : kDefaultFrameRate;
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
}

FramePacer::Clock::time_point FramePacer::NextFrameAt(Clock::time_point now, int framesPerSecond) {
    if (!started_) {
        started_ = true;
        due_ = now;
    }
    due_ += PeriodOf(framesPerSecond);
    if (due_ < now) {
        due_ = now;
    }
    return due_;
}

}  // namespace Kestrow::Pelloran::App
