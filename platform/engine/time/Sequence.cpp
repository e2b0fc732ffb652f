/*
 * Moves coroutine frames between owners and passes control between nested sequences. Awaiting a
 * child gives it the parent's Run and jumps into it; when the child ends, its final awaiter jumps
 * back to the parent, unless a failure is recorded in that shared Run.
 */
#include "platform/engine/time/Sequence.h"

#include <utility>

namespace engine {

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle finished) const noexcept {
    const promise_type& promise = finished.promise();
    // A failure anywhere ends the whole running sequence: nothing above it resumes.
    if (promise.continuation && promise.active != nullptr && !promise.active->failure) {
        return promise.continuation;
    }
    // The no-op handle makes the scheduler's resume() call return: the outermost frame has no
    // continuation.
    return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() noexcept {
    if (active != nullptr) {
        // Stored instead of rethrown, so that resume() returns normally and the scheduler finds
        // the failure in the Run.
        active->failure = std::current_exception();
    }
}

Sequence::Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) {
        handle_.destroy();
    }
}

std::coroutine_handle<> Sequence::await_suspend(Handle parent) noexcept {
    promise_type& child = handle_.promise();
    child.active = parent.promise().active;
    child.continuation = parent;
    return handle_;
}

Sequence::Handle Sequence::Release() noexcept {
    // Emptying handle_ keeps the destructor from destroying a frame that now belongs to the
    // caller.
    return std::exchange(handle_, {});
}

}  // namespace engine
