/*
 * Keeps delayed calls in a list and runs those that have come due, earliest first. A cancelled or
 * finished call only has its place emptied, marked by a null owner, so that positions hold while
 * RunDue works through them; Compact removes the empty places later. Compact and Clear shift
 * positions, so neither may run from inside a delayed call. Owners are held as plain pointers, so
 * an owner's calls must be cancelled before it goes away.
 */
#include "platform/engine/time/DelayedCallScheduler.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Component.h"
#include "platform/engine/GuardedCall.h"
#include "platform/engine/Log.h"
#include "platform/engine/time/TimeState.h"

namespace engine {

DelayedCallScheduler::DelayedCallScheduler(const TimeState& time) : time_(time) {}

double DelayedCallScheduler::Now(TimeMode mode) const {
    return mode == TimeMode::Scaled ? time_.time : time_.realtimeAtFrame;
}

void DelayedCallScheduler::Schedule(Component& owner, std::string_view name, float delay,
                                    float repeatRate, TimeMode mode, std::function<void()> call) {
    // A NaN or positive infinite delay would give a due time that no clock reaches, leaving the
    // call pending for good.
    if (!std::isfinite(delay)) {
        Log::Warning("Invoke '{}': delay {} is not a number of seconds; using 0", name, delay);
        delay = 0.0f;
    }
    if (!std::isfinite(repeatRate)) {
        Log::Warning("InvokeRepeating '{}': rate {} is not a number of seconds; using 0", name,
                     repeatRate);
        repeatRate = 0.0f;
    }
    Entry entry;
    entry.owner = &owner;
    entry.name = name;
    entry.due = Now(mode) + static_cast<double>(std::max(delay, 0.0f));
    // A negative rate means run once. Zero repeats too: the due time then stays put and the call
    // runs on every RunDue.
    entry.repeatRate = static_cast<double>(repeatRate);
    entry.mode = mode;
    entry.order = nextOrder_++;
    entry.call = std::move(call);
    entries_.push_back(std::move(entry));
    ++owner.pendingCalls_;
}

void DelayedCallScheduler::Drop(Entry& entry) {
    --entry.owner->pendingCalls_;
    entry.owner = nullptr;
    // Releases what the call captured now, not at the end of the frame.
    entry.call = nullptr;
    ++emptyPlaces_;
}

void DelayedCallScheduler::Cancel(Component& owner, std::string_view name) {
    for (Entry& entry : entries_) {
        // Checked on every step because Drop lowers the count, so the walk ends once the owner has
        // nothing left.
        if (owner.pendingCalls_ == 0) {
            return;
        }
        if (entry.owner == &owner && entry.name == name) {
            Drop(entry);
        }
    }
}

void DelayedCallScheduler::CancelAll(Component& owner) {
    for (Entry& entry : entries_) {
        if (owner.pendingCalls_ == 0) {
            return;
        }
        if (entry.owner == &owner) {
            Drop(entry);
        }
    }
}

bool DelayedCallScheduler::IsPending(const Component& owner, std::string_view name) const {
    if (owner.pendingCalls_ == 0) {
        return false;
    }
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return entry.owner == &owner && entry.name == name;
    });
}

void DelayedCallScheduler::RunDue() {
    // The due calls are picked before any runs, so one scheduled meanwhile waits for the next
    // RunDue, and a call that reschedules itself with no delay cannot loop here.
    due_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        if (entry.owner != nullptr && Now(entry.mode) + TimeState::kClockTolerance >= entry.due) {
            due_.push_back(i);
        }
    }
    // Equal due times run in the order they were scheduled: dues 2.0, 1.5 and 2.0 with orders 3, 7
    // and 5 run as 7, 3, 5.
    std::sort(due_.begin(), due_.end(), [this](std::size_t a, std::size_t b) {
        const Entry& left = entries_[a];
        const Entry& right = entries_[b];
        return left.due != right.due ? left.due < right.due : left.order < right.order;
    });
    // An earlier call in this pass may have cancelled a later one or asked for its owner's
    // destruction, so each is checked again just before it runs.
    for (const std::size_t index : due_) {
        // Indices stay valid while calls run: new calls are appended, places are kept.
        if (entries_[index].owner == nullptr || entries_[index].owner->destroyRequested()) {
            continue;
        }
        Component* owner = entries_[index].owner;
        // Moved to a local because the call may schedule others, which can reallocate the list, or
        // cancel itself, which clears the stored function.
        std::function<void()> call = std::move(entries_[index].call);
        const bool repeats = entries_[index].repeatRate >= 0.0;
        if (repeats) {
            // Counts from the old due time, not from now, so lateness does not add up: due 1.0 at
            // rate 0.5, run at 1.2, is next due at 1.5. A call several periods behind catches up
            // by one run per RunDue.
            entries_[index].due += entries_[index].repeatRate;
        } else {
            // Dropped before it runs, so inside the call IsPending no longer counts it and the
            // same name can be scheduled again.
            Drop(entries_[index]);
        }
        GuardedCall("A delayed call", owner, call);
        // The call may have cancelled itself; otherwise a repeating call keeps its function.
        if (repeats && entries_[index].owner != nullptr) {
            entries_[index].call = std::move(call);
        }
    }
}

void DelayedCallScheduler::Compact() {
    if (emptyPlaces_ == 0) {
        return;
    }
    std::erase_if(entries_, [](const Entry& entry) { return entry.owner == nullptr; });
    emptyPlaces_ = 0;
}

void DelayedCallScheduler::Clear() {
    // Dropped one by one so that each owner's pending count comes down as well.
    for (Entry& entry : entries_) {
        if (entry.owner != nullptr) {
            Drop(entry);
        }
    }
    Compact();
}

}  // namespace engine
