#pragma once

#include <chrono>

namespace Kestrow::Pelloran::App {

// When the windowed loop starts its next frame, so the game keeps the frame rate it asked for
// whether or not the display paces the buffer swap. Frames are due one period apart on a fixed
// schedule, so a short sleep's overshoot is made up on the next frame instead of adding up; a
// frame later than its due time is started at once and the schedule starts again from it,
// never making up lost frames in a burst.
class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;

    // What a frame rate below 1 (the platform's default) means for a window on a desktop.
    static constexpr int kDefaultFrameRate = 60;

    // The due time of the next frame, for a frame that has just ended at `now` with the game
    // asking for `framesPerSecond`. The first call makes its own frame the schedule's start; a
    // change of rate takes effect from the next frame.
    Clock::time_point NextFrameAt(Clock::time_point now, int framesPerSecond);

    // One period at `framesPerSecond` (the default rate for a value below 1).
    static Clock::duration PeriodOf(int framesPerSecond);

  private:
    bool started_ = false;
    Clock::time_point due_{};
};

}  // namespace Kestrow::Pelloran::App
