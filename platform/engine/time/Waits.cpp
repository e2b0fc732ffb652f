/*
 * Turns a co_await on a wait into a Park call for the running sequence. The await_suspend methods
 * return void, so the coroutine stays suspended and control goes back to the scheduler until the
 * recorded wait is due.
 */
#include "platform/engine/time/Waits.h"

#include "platform/engine/time/SequenceScheduler.h"

namespace engine {
namespace {

void Park(Sequence::Handle waiting, SequenceWait wait, double seconds = 0.0,
          const std::function<bool()>* condition = nullptr) {
    // Nested frames share the outermost frame's Run, so the whole sequence parks while `waiting`
    // becomes the leaf to resume.
    Sequence::Run* run = waiting.promise().active;
    SequenceScheduler::Park(*run, waiting, wait, seconds, condition);
}

}  // namespace

void NextFrame::await_suspend(Sequence::Handle waiting) const noexcept {
    Park(waiting, SequenceWait::NextFrame);
}

void NextFixedStep::await_suspend(Sequence::Handle waiting) const noexcept {
    Park(waiting, SequenceWait::NextFixedStep);
}

void EndOfFrame::await_suspend(Sequence::Handle waiting) const noexcept {
    Park(waiting, SequenceWait::EndOfFrame);
}

void WaitForSeconds::await_suspend(Sequence::Handle waiting) const noexcept {
    Park(waiting, SequenceWait::ScaledSeconds, static_cast<double>(seconds_));
}

void WaitForSecondsRealtime::await_suspend(Sequence::Handle waiting) const noexcept {
    Park(waiting, SequenceWait::RealSeconds, static_cast<double>(seconds_));
}

void WaitUntil::await_suspend(Sequence::Handle waiting) const noexcept {
    // Only the address is kept, so the wait object must outlive the suspension; a temporary in the
    // co_await expression does.
    Park(waiting, SequenceWait::Until, 0.0, &predicate_);
}

void WaitWhile::await_suspend(Sequence::Handle waiting) const noexcept {
    Park(waiting, SequenceWait::While, 0.0, &predicate_);
}

}  // namespace engine
