#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/time/SequenceHandle.h"

namespace Kestrow::Framework::Animation {

// The sequences running for one animation description. The sequences refer to the
// description they were started for, so the list never travels with a copy or a move:
// the new description starts with none, and a list that goes (or is assigned over) stops
// what it holds. Clearing keeps the capacity, so replaying a description allocates nothing
// here.
class SequenceList {
  public:
    SequenceList() = default;
    SequenceList(const SequenceList& /*other*/) {}
    SequenceList(SequenceList&& /*other*/) noexcept {}
    SequenceList& operator=(const SequenceList& other) {
        if (this != &other) {
            StopAll();
        }
        return *this;
    }
    SequenceList& operator=(SequenceList&& other) noexcept {
        if (this != &other) {
            StopAll();
        }
        return *this;
    }
    ~SequenceList() { StopAll(); }

    void push_back(const engine::SequenceHandle& handle) { handles_.push_back(handle); }
    // Stops every sequence (one that is running right now finishes its current step first)
    // and empties the list.
    void StopAll() noexcept {
        for (const engine::SequenceHandle& handle : handles_) {
            handle.Stop();
        }
        handles_.clear();
    }

    std::size_t size() const noexcept { return handles_.size(); }
    bool empty() const noexcept { return handles_.empty(); }
    // Sequences of the list that have not ended yet.
    std::size_t RunningCount() const noexcept {
        std::size_t running = 0;
        for (const engine::SequenceHandle& handle : handles_) {
            running += handle.IsRunning() ? 1U : 0U;
        }
        return running;
    }
    auto begin() const noexcept { return handles_.begin(); }
    auto end() const noexcept { return handles_.end(); }

  private:
    std::vector<engine::SequenceHandle> handles_;
};

}  // namespace Kestrow::Framework::Animation
