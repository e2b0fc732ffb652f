#pragma once

#include <limits>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/input/InputSource.h"

namespace engine {

// Input from a script, for tests and the autoplay bot. Events are queued for a moment of
// real time (seconds since start-up, the clock BeginFrame is given) or for the next
// frame, and handed out by the first frame whose time has reached them, in time order
// (ties in the order they were queued).
class ScriptedInput final : public InputSource {
  public:
    // The pointer goes down at `realTime` and up `holdSeconds` later; a hold of 0 (or less)
    // releases it within the same frame.
    void TapAt(double realTime, glm::vec2 position = {}, double holdSeconds = 0.0);
    void TapNextFrame(glm::vec2 position = {});
    // A key pressed and released within one frame.
    void KeyAt(Key key, double realTime);
    void KeyNextFrame(Key key);
    void BackAt(double realTime) { KeyAt(Key::Escape, realTime); }
    void BackNextFrame() { KeyNextFrame(Key::Escape); }

    // Direct control, delivered by the next frame.
    void PressPointer(glm::vec2 position);
    void MovePointer(glm::vec2 position);
    void ReleasePointer();
    void PressKey(Key key);
    void ReleaseKey(Key key);

    // Events queued and not yet handed out.
    std::size_t PendingCount() const { return queue.size() - next; }
    void Clear();

    void Collect(double realtimeSinceStartup, std::vector<InputEvent>& out) override;

  private:
    struct Timed {
        double time;
        InputEvent event;
    };

    // A NaN time would break the queue's order; it is taken as "next frame" instead.
    double DueTime(double realTime) const;
    void QueueAt(double realTime, InputEvent event);
    void QueueNextFrame(InputEvent event) { QueueAt(lastCollectTime, event); }

    // Sorted by time, ties in queuing order; entries before `next` have been handed out.
    std::vector<Timed> queue;
    std::size_t next = 0;
    // A "next frame" event is stamped with the time of the last frame, which every later
    // frame has reached.
    double lastCollectTime = -std::numeric_limits<double>::infinity();
    glm::vec2 pointerPosition{0.0f, 0.0f};
};

}  // namespace engine
