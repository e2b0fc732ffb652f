#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/time/TimeMode.h"

namespace engine {

class Component;
struct TimeState;

// The components' delayed calls by name (Component::Invoke and friends). Calls run once per
// frame, after Update, in the order they fell due (ties: the order they were made). A call
// made while the calls of a frame run is first considered in the next frame. Cancelled
// calls leave an empty place until the end of the frame, so a call may cancel or make
// others while they run.
class DelayedCallScheduler {
  public:
    explicit DelayedCallScheduler(const TimeState& time);

    // A negative `repeatRate` schedules a single call; 0 repeats once per frame.
    void Schedule(Component& owner, std::string_view name, float delay, float repeatRate,
                  TimeMode mode, std::function<void()> call);
    void Cancel(Component& owner, std::string_view name);
    void CancelAll(Component& owner);
    bool IsPending(const Component& owner, std::string_view name) const;

    void RunDue();
    // Drops the empty places of cancelled and finished calls; never while calls run.
    void Compact();
    void Clear();

    std::size_t PendingCount() const { return entries_.size() - emptyPlaces_; }

  private:
    struct Entry {
        Component* owner = nullptr;  // null once cancelled or finished
        std::string name;
        double due = 0.0;  // seconds on the clock of `mode`
        double repeatRate = -1.0;
        TimeMode mode = TimeMode::Scaled;
        std::uint64_t order = 0;
        std::function<void()> call;
    };

    double Now(TimeMode mode) const;
    void Drop(Entry& entry);

    const TimeState& time_;
    std::vector<Entry> entries_;
    std::vector<std::size_t> due_;  // reused between frames: running calls does not allocate
    std::size_t emptyPlaces_ = 0;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace engine
