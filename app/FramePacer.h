#pragma once

#include <chrono>

namespace Kestrow::Pelloran::App {

// When the windowed loop starts its next frame, so the game keeps the frame rate it asked for
// whether or not the display paces the buffer swap. Frames are due one period apart on a fixed
// schedule, so a short sleep's overshoot is made up on the next frame instead of adding up; a
// frame later than its due time is started at once and the schedule starts again from it,
// never making up lost frames in a burst.
//
// A window where only slow ambient motion is left (a menu's breathing call to action, the
// character's idle breath) may draw at the idle rate: the loop says when it may, and the pacer
// idles once nothing has woken it for the settle time. A wake (a tap, a key, a run starting or
// ending) brings the asked-for rate back from the frame it starts, which starts at once.
class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;

    // What a frame rate below 1 (the platform's default) means for a window on a desktop.
    static constexpr int kDefaultFrameRate = 60;
    // A software renderer spends about a core's 60th of a second on each frame of the menu,
    // so the idle menu's share of a core falls by the rate's ratio; at a film's rate a pulse of
    // a few pixels over most of a second still moves in steps too small to see.
    static constexpr int kIdleFrameRate = 24;
    // Longer than the menus' own transitions after a tap (a screen's fade and slide in take
    // well under a second), so what a tap sets moving plays out at the full rate; motion
    // still going after it (a long count-up) goes on at the idle rate, only less smoothly.
    static constexpr Clock::duration kSettleTime = std::chrono::seconds(3);

    // The due time of the next frame, for a frame that has just ended at `now` with the game
    // asking for `framesPerSecond`, or at the idle rate when `mayIdle` and the settle time has
    // passed since the last wake. The first call makes its own frame the schedule's start and
    // counts as a wake (a window just shown has its start to play); a change of rate takes
    // effect from the next frame.
    Clock::time_point NextFrameAt(Clock::time_point now, int framesPerSecond, bool mayIdle = false);
    // Whether the last due time was on the idle schedule (the loop then waits in a way that a
    // wake cuts short).
    bool idle() const noexcept { return idle_; }

    // Something that may set things moving happened at `now`: the asked-for rate holds for
    // the settle time, and a pacer that was idling has the next frame due at once.
    void Wake(Clock::time_point now);

    // One period at `framesPerSecond` (the default rate for a value below 1).
    static Clock::duration PeriodOf(int framesPerSecond);

  private:
    bool started_ = false;
    bool idle_ = false;
    Clock::time_point due_{};
    Clock::time_point awakeUntil_{};
};

}  // namespace Kestrow::Pelloran::App
