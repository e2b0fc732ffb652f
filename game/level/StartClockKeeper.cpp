/*
 * Counts the start clocks of sleeping bars and wakes each bar when its start is near. Keep files a
 * bar under a clock with its exact count and time factor, Advance steps the clocks in use and
 * hands the count back through ResumeStartClock, and Wake and WakeAll do so early. In each clock
 * the entries before `next` are spent and those from `next` on are sorted by start, so Advance
 * need only look at the front one.
 */
#include "game/level/StartClockKeeper.h"

#include <algorithm>
#include <cstddef>

#include "game/level/Platform.h"

namespace Kestrow::Pelloran::Level {

void StartClockKeeper::Reserve(std::size_t clockCount, std::size_t barsPerClock) {
    if (clocks.size() < clockCount) {
        clocks.resize(clockCount);
    }
    for (Clock& clock : clocks) {
        clock.bars.reserve(barsPerClock);
    }
}

// Exact float equality is intended: only clocks that are equal now stay equal under the same
// steps. A spent clock is reused before the list grows. The reference holds only until `clocks`
// next grows.
StartClockKeeper::Clock& StartClockKeeper::ClockFor(float value, float timeMod) {
    for (Clock& clock : clocks) {
        if (clock.inUse() && clock.value == value && clock.timeMod == timeMod) {
            return clock;
        }
    }
    for (Clock& clock : clocks) {
        if (!clock.inUse()) {
            clock.Release();
            clock.value = value;
            clock.timeMod = timeMod;
            return clock;
        }
    }
    Clock& added = clocks.emplace_back();
    added.value = value;
    added.timeMod = timeMod;
    return added;
}

void StartClockKeeper::Keep(Platform& platform, float start) {
    Clock& clock = ClockFor(platform.timer, platform.timeMod);
    // Bars mostly arrive in the order of their starts: the place is near the end.
    const auto place = std::upper_bound(
        clock.bars.begin() + static_cast<std::ptrdiff_t>(clock.next), clock.bars.end(), start,
        [](float value, const KeptBar& bar) { return value < bar.start; });
    // upper_bound places a bar after those with an equal start: a new 8 among 5, 8, 9 goes between
    // 8 and 9.
    clock.bars.insert(place, KeptBar{start, &platform});
}

void StartClockKeeper::Advance(float step, float wakeLead) {
    for (Clock& clock : clocks) {
        if (!clock.inUse()) {
            continue;
        }
        clock.value += step * clock.timeMod;
        // With a lead of 3, a bar starting at 10 is woken once the clock reaches 7. Several bars
        // may fall due on one step, hence the loop.
        while (clock.inUse() && clock.bars[clock.next].start - clock.value <= wakeLead) {
            KeptBar& due = clock.bars[clock.next];
            if (Platform* platform = due.platform.get()) {
                platform->ResumeStartClock(clock.value);
            }
            // The spent entry stays in the vector until the clock is released, so its reference is
            // dropped now. Moving `next` on avoids shifting the remaining bars.
            due.platform.Reset();
            ++clock.next;
        }
        if (!clock.inUse()) {
            clock.Release();
        }
    }
}

void StartClockKeeper::Wake(Platform& platform) {
    for (Clock& clock : clocks) {
        for (std::size_t i = clock.next; i < clock.bars.size(); ++i) {
            if (clock.bars[i].platform == &platform) {
                const float value = clock.value;
                // The entry goes before the bar is called, so the bar is no longer kept by the
                // time it resumes.
                clock.bars.erase(clock.bars.begin() + static_cast<std::ptrdiff_t>(i));
                if (!clock.inUse()) {
                    clock.Release();
                }
                platform.ResumeStartClock(value);
                return;
            }
        }
    }
}

void StartClockKeeper::WakeAll() {
    for (Clock& clock : clocks) {
        // Starts at `next`, since the bars before it have already had their clocks back.
        for (std::size_t i = clock.next; i < clock.bars.size(); ++i) {
            if (Platform* platform = clock.bars[i].platform.get()) {
                platform->ResumeStartClock(clock.value);
            }
        }
        clock.Release();
    }
}

void StartClockKeeper::Clear() {
    for (Clock& clock : clocks) {
        clock.Release();
    }
}

}  // namespace Kestrow::Pelloran::Level
