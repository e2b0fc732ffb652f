#pragma once

#include <functional>

#include "platform/engine/time/Sequence.h"

namespace engine {

// What a Sequence can await, besides another Sequence. Every wait suspends at least once;
// when each one resumes, in the frame order of Engine::Tick:
//
// | wait                         | resumes                                               |
// |------------------------------|-------------------------------------------------------|
// | NextFrame()                  | in the next frame, after Update                       |
// | NextFixedStep()              | after the next physics step (its contact messages)    |
// | WaitForSeconds(s)            | after Update of the first later frame whose scaled   |
// |                              | time reaches the await's time + s                     |
// | WaitForSecondsRealtime(s)    | the same on real time (runs at time scale 0)          |
// | WaitUntil(p) / WaitWhile(p)  | after Update of the first later frame in which p()    |
// |                              | is true / false (p is asked once per frame)           |
// | EndOfFrame()                 | at the end of this frame, after rendering (the next   |
// |                              | frame's end when awaited there)                       |
//
// The waits hold no state of their own once resumed, so one wait object may be awaited
// again and again (a step loop can keep a single WaitForSeconds). Awaiting one outside a
// running sequence is a caller bug.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle waiting) const noexcept;
    void await_resume() const noexcept {}
};

struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle waiting) const noexcept;
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle waiting) const noexcept;
    void await_resume() const noexcept {}
};

class WaitForSeconds {
  public:
    explicit WaitForSeconds(float seconds) noexcept : seconds_(seconds) {}
    float seconds() const noexcept { return seconds_; }

    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle waiting) const noexcept;
    void await_resume() const noexcept {}

  private:
    float seconds_;
};

class WaitForSecondsRealtime {
  public:
    explicit WaitForSecondsRealtime(float seconds) noexcept : seconds_(seconds) {}
    float seconds() const noexcept { return seconds_; }

    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle waiting) const noexcept;
    void await_resume() const noexcept {}

  private:
    float seconds_;
};

class WaitUntil {
  public:
    explicit WaitUntil(std::function<bool()> predicate) : predicate_(std::move(predicate)) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle waiting) const noexcept;
    void await_resume() const noexcept {}

  private:
    std::function<bool()> predicate_;
};

class WaitWhile {
  public:
    explicit WaitWhile(std::function<bool()> predicate) : predicate_(std::move(predicate)) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle waiting) const noexcept;
    void await_resume() const noexcept {}

  private:
    std::function<bool()> predicate_;
};

}  // namespace engine
