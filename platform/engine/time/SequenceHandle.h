#pragma once

#include "platform/engine/RefRegistry.h"
#include "platform/engine/time/Sequence.h"

namespace engine {

// A running sequence seen from outside, as StartSequence returns it. Cheap to copy; it
// reads as not running once the sequence ended, was stopped, or its component went.
class SequenceHandle {
  public:
    SequenceHandle() noexcept = default;

    bool IsRunning() const noexcept { return RefRegistry::IsAlive(slot_); }
    explicit operator bool() const noexcept { return IsRunning(); }

    // Stops the sequence (its coroutine frames are destroyed; a sequence that stops
    // itself finishes its current segment first). Harmless when it is not running.
    void Stop() const;

    // The component that runs it, or nullptr when it is not running.
    Component* owner() const noexcept { return IsRunning() ? run_->owner : nullptr; }

    friend bool operator==(const SequenceHandle& a, const SequenceHandle& b) noexcept {
        return a.slot_ == b.slot_;
    }

  private:
    friend class SequenceScheduler;
    SequenceHandle(Sequence::Run* run, RefSlot slot) noexcept : run_(run), slot_(slot) {}

    Sequence::Run* run_ = nullptr;
    RefSlot slot_;
};

}  // namespace engine
