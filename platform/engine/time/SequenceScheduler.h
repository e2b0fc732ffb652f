#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/time/Sequence.h"
#include "platform/engine/time/SequenceHandle.h"

namespace engine {

class Component;
struct TimeState;

// Runs the engine's sequences: starts them, parks them on their waits and resumes them in
// the phases of the frame. Stopped sequences leave an empty place in the list until the
// end of the frame, so a sequence may start or stop others (or itself) while a phase runs
// without any other being skipped or resumed twice.
class SequenceScheduler {
  public:
    // Frame-scaled clocks come from `time`, which must outlive the scheduler.
    explicit SequenceScheduler(const TimeState& time);
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    // Runs the first segment at once. A sequence that ends there returns a handle that is
    // already not running.
    SequenceHandle Start(Component& owner, Sequence sequence);
    void Stop(Sequence::Run& run);
    void StopAll(Component& owner);
    // Every running sequence (engine teardown).
    void StopEverything();

    // Called by the waits' await_suspend.
    static void Park(Sequence::Run& run, std::coroutine_handle<> leaf, SequenceWait wait,
                     double seconds, const std::function<bool()>* condition);

    void RunFixedStepPhase() { RunPhase(Phase::FixedStep); }
    void RunFramePhase() { RunPhase(Phase::Frame); }
    void RunEndOfFramePhase() { RunPhase(Phase::EndOfFrame); }

    // Drops the empty places left by stopped sequences; never during a phase.
    void Compact();

    std::size_t RunningCount() const { return runs_.size() - emptyPlaces_; }
    // True while sequence code is on the stack: scene loads wait then.
    bool resuming() const { return resumeDepth_ > 0; }

  private:
    enum class Phase { FixedStep, Frame, EndOfFrame };

    void RunPhase(Phase phase);
    bool IsDue(Sequence::Run& run, Phase phase, std::uint64_t pass);
    bool AskCondition(Sequence::Run& run);
    void Resume(Sequence::Run& run);
    void Finish(Sequence::Run& run);

    const TimeState& time_;
    std::vector<Sequence::Run*> runs_;
    std::size_t emptyPlaces_ = 0;
    std::uint64_t passSerial_ = 0;
    int resumeDepth_ = 0;
};

}  // namespace engine
