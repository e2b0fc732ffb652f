#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>

#include "platform/engine/RefRegistry.h"

namespace engine {

class Component;
class SequenceScheduler;

// What a suspended sequence waits for.
enum class SequenceWait : std::uint8_t {
    None,
    NextFrame,
    NextFixedStep,
    ScaledSeconds,
    RealSeconds,
    Until,
    While,
    EndOfFrame,
};

// A timed sequence: a C++20 coroutine that a component runs across frames.
//
//     engine::Sequence Blink(Ref<GameObject> target) {
//         for (int i = 0; i < 3; ++i) {
//             target->SetActive(false);
//             co_await engine::WaitForSeconds(0.1f);
//             target->SetActive(true);
//             co_await engine::WaitForSeconds(0.1f);
//         }
//     }
//     SequenceHandle blink = StartSequence(Blink(target));
//
// Calling a sequence function only creates it (one coroutine frame). Component::
// StartSequence runs its first segment at once, up to its first wait, and the engine
// resumes it in the frame order (see Engine::Tick). Awaiting another Sequence runs it
// nested, to completion, as part of the same running sequence: stopping the outer one
// stops the inner one too. An exception escaping a sequence stops the whole running
// sequence with an error line in the log; it never reaches the frame.
//
// A Sequence is move-only; a Sequence never started is destroyed with it.
class Sequence {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // The engine's bookkeeping for one running sequence. It lives in the outermost
    // coroutine's promise, so starting a sequence allocates its coroutine frame and nothing
    // else, and resuming it allocates nothing.
    struct Run {
        SequenceScheduler* scheduler = nullptr;
        Component* owner = nullptr;
        Handle root;
        std::coroutine_handle<> leaf;  // the innermost frame: resumed when the wait ends
        RefSlot slot;                  // identity that SequenceHandles check
        std::size_t index = 0;         // position in the scheduler's list
        SequenceWait wait = SequenceWait::None;
        double deadline = 0.0;  // seconds on the clock of the wait
        const std::function<bool()>* condition = nullptr;
        int parkedFrame = 0;
        std::uint64_t parkedPass = 0;
        bool resuming = false;
        bool stopRequested = false;
        std::exception_ptr failure;
    };

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) const noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        Run run;                               // used when this frame is the outermost one
        Run* active = nullptr;                 // the outermost frame's Run, shared by nested frames
        std::coroutine_handle<> continuation;  // the frame awaiting this one, if nested

        Sequence get_return_object() noexcept { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept;
    };

    Sequence() noexcept = default;
    Sequence(Sequence&& other) noexcept;
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    bool valid() const noexcept { return static_cast<bool>(handle_); }

    // Awaiting a Sequence inside another one runs it as a nested step.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    // Hands the coroutine frame to the scheduler.
    Handle Release() noexcept;

  private:
    explicit Sequence(Handle handle) noexcept : handle_(handle) {}

    Handle handle_;
};

}  // namespace engine
