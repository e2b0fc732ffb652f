#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/Ref.h"

namespace Kestrow::Pelloran::Level {

class Platform;

// The start clocks of waiting bars that sleep. A bar counts its start clock itself, one
// step each physics step (`timer` += step x its time factor); asleep, it hands that count to
// the keeper, which adds the very same steps in the same order, so the clock handed back on
// waking is, bit for bit, the one the bar would have counted.
//
// Bars that go to sleep on the same step with the same clock and time factor share one kept
// clock (all the bars built at a run's start do), so keeping thousands costs one addition a
// step. Main thread only; Advance must run each physics step before any bar's own step.
class StartClockKeeper {
  public:
    // Clocks made ready up front, so keeping the clocks of later bars does not allocate.
    void Reserve(std::size_t clocks, std::size_t barsPerClock);

    // Keeps `platform`'s clock (its timer now) until its start comes within `wakeLead`.
    void Keep(Platform& platform, float start);
    // One physics step of `step` seconds; wakes the bars whose start is within `wakeLead`.
    void Advance(float step, float wakeLead);
    // Hands `platform` its clock back now (nothing when it is not kept).
    void Wake(Platform& platform);
    void WakeAll();
    // Forgets every kept bar (the tower is going).
    void Clear();

  private:
    struct KeptBar {
        float start = 0.0f;
        engine::Ref<Platform> platform;
    };
    struct Clock {
        float value = 0.0f;
        float timeMod = 1.0f;
        std::vector<KeptBar> bars;  // by start, soonest first, from `next` on
        std::size_t next = 0;
        bool inUse() const { return next < bars.size(); }
        void Release() {
            bars.clear();
            next = 0;
        }
    };

    Clock& ClockFor(float value, float timeMod);

    std::vector<Clock> clocks;
};

}  // namespace Kestrow::Pelloran::Level
