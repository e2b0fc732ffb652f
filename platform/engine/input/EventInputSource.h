#pragma once

#include <vector>

#include "platform/engine/input/InputSource.h"

namespace engine {

// Input fed by the window's event pump: the window code translates each of its events
// and pushes it here during the frame; the next BeginFrame takes them all, in order.
// Consecutive pointer moves are folded into the last one. Main thread.
class EventInputSource final : public InputSource {
  public:
    void Push(const InputEvent& event);

    std::size_t PendingCount() const { return pending.size(); }

    void Collect(double realtimeSinceStartup, std::vector<InputEvent>& out) override;

  private:
    std::vector<InputEvent> pending;
    // One warning per stalled stretch, not one per dropped event.
    bool overflowReported = false;
};

}  // namespace engine
