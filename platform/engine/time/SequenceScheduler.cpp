/*
 * Drives coroutines through the phases of a frame. Start registers a Run and resumes it; a wait's
 * await_suspend calls Park, which records what the run waits for; a later RunPhase finds it due
 * and resumes its innermost frame, until Finish releases the slot and destroys the frames. Each
 * Run lives inside its own coroutine frame, so runs_ holds plain pointers, which Finish sets to
 * null and Compact removes between phases.
 */
#include "platform/engine/time/SequenceScheduler.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <stdexcept>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/GuardedCall.h"
#include "platform/engine/Log.h"
#include "platform/engine/time/TimeState.h"

namespace engine {
namespace {

std::string DescribeFailure(const std::exception_ptr& failure) {
    try {
        // Rethrown locally to reach the exception behind the pointer; one not derived from
        // std::exception has no what() to report.
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "an exception of unknown type";
    }
}

}  // namespace

SequenceScheduler::SequenceScheduler(const TimeState& time) : time_(time) {}

SequenceScheduler::~SequenceScheduler() {
    StopEverything();
}

SequenceHandle SequenceScheduler::Start(Component& owner, Sequence sequence) {
    Sequence::Handle root = sequence.Release();
    if (!root) {
        return {};
    }
    Sequence::promise_type& promise = root.promise();
    promise.active = &promise.run;
    Sequence::Run& run = promise.run;
    run.scheduler = this;
    run.owner = &owner;
    run.root = root;
    run.leaf = root;
    run.slot = RefRegistry::Acquire();
    run.index = runs_.size();
    runs_.push_back(&run);
    ++owner.runningSequences_;
    // Made before Resume: a sequence that ends in its first segment destroys `run`, and this copy
    // of the slot then reads as not running.
    const SequenceHandle handle(&run, run.slot);
    Resume(run);
    return handle;
}

void SequenceScheduler::Stop(Sequence::Run& run) {
    // A frame must not be destroyed while its own code is on the stack, so the stop is only noted;
    // Resume or AskCondition finishes the run once control is back.
    if (run.resuming) {
        run.stopRequested = true;
        return;
    }
    Finish(run);
}

void SequenceScheduler::StopAll(Component& owner) {
    // The size is read again each time: destroying one sequence's frame may start another.
    for (std::size_t i = 0; i < runs_.size() && owner.runningSequences_ > 0; ++i) {
        Sequence::Run* run = runs_[i];
        if (run != nullptr && run->owner == &owner) {
            Stop(*run);
        }
    }
}

void SequenceScheduler::StopEverything() {
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        if (runs_[i] != nullptr) {
            Stop(*runs_[i]);
        }
    }
}

void SequenceScheduler::Park(Sequence::Run& run, std::coroutine_handle<> leaf, SequenceWait wait,
                             double seconds, const std::function<bool()>* condition) {
    assert(run.scheduler != nullptr && "awaited a wait outside a running sequence");
    const TimeState& time = run.scheduler->time_;
    run.leaf = leaf;
    run.wait = wait;
    run.condition = condition;
    run.parkedFrame = time.frameCount;
    // Keeps a run from being resumed twice in one pass: parked during pass 7, it fails IsDue's
    // test for pass 7 and is first considered in pass 8.
    run.parkedPass = run.scheduler->passSerial_;
    switch (wait) {
        case SequenceWait::ScaledSeconds:
            // Counted from the frame's clock even when parked during a physics step, because IsDue
            // compares with that same clock.
            run.deadline = time.time + seconds;
            break;
        case SequenceWait::RealSeconds:
            run.deadline = time.realtimeAtFrame + seconds;
            break;
        default:
            run.deadline = 0.0;
            break;
    }
}

bool SequenceScheduler::IsDue(Sequence::Run& run, Phase phase, std::uint64_t pass) {
    if (run.resuming || run.parkedPass >= pass) {
        return false;
    }
    // Covers what the pass number cannot: a wait parked in frame 5 before that frame's Frame phase
    // has an older pass, yet must hold until frame 6.
    const bool laterFrame = run.parkedFrame < time_.frameCount;
    switch (run.wait) {
        case SequenceWait::NextFixedStep:
            return phase == Phase::FixedStep;
        case SequenceWait::EndOfFrame:
            return phase == Phase::EndOfFrame;
        case SequenceWait::NextFrame:
            return phase == Phase::Frame && laterFrame;
        // With a deadline of 2.5, a clock at 2.4999995 is already due, since adding the tolerance
        // gives 2.5000005.
        case SequenceWait::ScaledSeconds:
            return phase == Phase::Frame && laterFrame &&
                   time_.time + TimeState::kClockTolerance >= run.deadline;
        case SequenceWait::RealSeconds:
            return phase == Phase::Frame && laterFrame &&
                   time_.realtimeAtFrame + TimeState::kClockTolerance >= run.deadline;
        case SequenceWait::Until:
        case SequenceWait::While:
            // The order matters: && asks the predicate only in the Frame phase of a later frame.
            return phase == Phase::Frame && laterFrame && AskCondition(run);
        case SequenceWait::None:
            return false;
    }
    return false;
}

bool SequenceScheduler::AskCondition(Sequence::Run& run) {
    // The predicate lives in the sequence's frame: a stop it causes waits until it returns.
    run.resuming = true;
    ++resumeDepth_;
    bool holds = false;
    GuardedCall("A sequence's wait condition", run.owner, [&] { holds = (*run.condition)(); });
    --resumeDepth_;
    run.resuming = false;
    if (run.stopRequested) {
        // Finish destroys `run` and the predicate with it, so neither may be read after this;
        // returning false keeps RunPhase from resuming it.
        Finish(run);
        return false;
    }
    return run.wait == SequenceWait::Until ? holds : !holds;
}

void SequenceScheduler::RunPhase(Phase phase) {
    const std::uint64_t pass = ++passSerial_;
    // Sequences started during the phase already ran their first segment: not this pass.
    const std::size_t count = runs_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Indexed anew each time, because a resumed sequence may start others and make runs_
        // reallocate.
        Sequence::Run* run = runs_[i];
        // A condition that stopped its own sequence leaves the place empty.
        if (run != nullptr && IsDue(*run, phase, pass) && runs_[i] == run) {
            Resume(*run);
        }
    }
}

void SequenceScheduler::Resume(Sequence::Run& run) {
    run.resuming = true;
    // Cleared before resuming, since the segment's next Park fills these fields in again; clearing
    // them afterwards would erase the new wait.
    run.wait = SequenceWait::None;
    run.condition = nullptr;
    // A count, not a flag: a sequence that starts another nests one Resume inside the other.
    ++resumeDepth_;
    // A nested sequence that ends here continues its parent within this same call, which returns
    // at the next wait, at the end of the root or after a failure.
    run.leaf.resume();
    --resumeDepth_;
    run.resuming = false;
    // Tested before root.done(), because a failure in a nested sequence leaves the root suspended
    // at its await, not done. The log line comes before Finish, which destroys the Run holding the
    // exception.
    if (run.failure) {
        Log::Error("Sequence on '{}' stopped by an exception: {}", run.owner->gameObject().name(),
                   DescribeFailure(run.failure));
        Finish(run);
    } else if (run.root.done() || run.stopRequested) {
        Finish(run);
    }
}

void SequenceScheduler::Finish(Sequence::Run& run) {
    assert(runs_[run.index] == &run);
    // The bookkeeping is complete before destroy(), so destructors that call back into the
    // scheduler already see this run as gone. `run` itself is freed there and must not be used
    // afterwards.
    runs_[run.index] = nullptr;
    ++emptyPlaces_;
    --run.owner->runningSequences_;
    RefRegistry::Release(run.slot);
    // Destroying the outermost frame destroys the nested ones it awaits. It runs the
    // destructors of the sequence's locals, which may start or stop other sequences.
    run.root.destroy();
}

void SequenceScheduler::Compact() {
    if (emptyPlaces_ == 0) {
        return;
    }
    // Erasing shifts the survivors: in [A, null, B], B moves from place 2 to 1, and Finish needs
    // the matching index. Doing this during a phase would move runs under RunPhase's loop.
    std::erase(runs_, nullptr);
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        runs_[i]->index = i;
    }
    emptyPlaces_ = 0;
}

}  // namespace engine
