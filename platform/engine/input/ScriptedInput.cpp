/*
 * Keeps scripted pointer and key events in one time-sorted queue and hands each to the first frame
 * that reaches its time. The queuing methods all end in QueueAt, with either a caller's time
 * checked by DueTime or the last frame's time, and Collect moves the `next` cursor over what is
 * due. Handed-out entries can stay in the vector for a while, so code that touches the queue must
 * count from `next`.
 */
#include "platform/engine/input/ScriptedInput.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/engine/Log.h"

namespace engine {
namespace {

// Handed-out entries are dropped from the front in one go once they are this many, so
// a long bot run neither grows without end nor shifts the queue every frame.
constexpr std::size_t kCompactAfter = 256;

}  // namespace

void ScriptedInput::TapAt(double realTime, glm::vec2 position, double holdSeconds) {
    const double down = DueTime(realTime);
    // Written so that a NaN hold also releases at once.
    const double hold = holdSeconds > 0.0 ? holdSeconds : 0.0;
    QueueAt(down, InputEvent::PointerDown(position));
    // With a hold of 0 both events share one time, and queuing order keeps the press ahead of the
    // release. A tap at 2.0 held for 0.5 lifts at 2.5.
    QueueAt(down + hold, InputEvent::PointerUp(position));
}

void ScriptedInput::TapNextFrame(glm::vec2 position) {
    QueueNextFrame(InputEvent::PointerDown(position));
    QueueNextFrame(InputEvent::PointerUp(position));
}

void ScriptedInput::KeyAt(Key key, double realTime) {
    const double due = DueTime(realTime);
    QueueAt(due, InputEvent::KeyDown(key));
    QueueAt(due, InputEvent::KeyUp(key));
}

void ScriptedInput::KeyNextFrame(Key key) {
    QueueNextFrame(InputEvent::KeyDown(key));
    QueueNextFrame(InputEvent::KeyUp(key));
}

void ScriptedInput::PressPointer(glm::vec2 position) {
    pointerPosition = position;
    QueueNextFrame(InputEvent::PointerDown(position));
}

void ScriptedInput::MovePointer(glm::vec2 position) {
    pointerPosition = position;
    QueueNextFrame(InputEvent::PointerMove(position));
}

void ScriptedInput::ReleasePointer() {
    // Lifts where PressPointer or MovePointer last put the pointer; taps do not change that
    // position.
    QueueNextFrame(InputEvent::PointerUp(pointerPosition));
}

void ScriptedInput::PressKey(Key key) {
    QueueNextFrame(InputEvent::KeyDown(key));
}

void ScriptedInput::ReleaseKey(Key key) {
    QueueNextFrame(InputEvent::KeyUp(key));
}

void ScriptedInput::Clear() {
    queue.clear();
    next = 0;
}

double ScriptedInput::DueTime(double realTime) const {
    if (std::isnan(realTime)) {
        Log::Warning("ScriptedInput: input scripted at NaN seconds, delivering it next frame");
        return lastCollectTime;
    }
    return realTime;
}

void ScriptedInput::QueueAt(double realTime, InputEvent event) {
    const Timed entry{realTime, event};
    // Searching from `next` puts an event whose time has already passed among the waiting entries,
    // not before the cursor where Collect would miss it.
    const auto later =
        std::upper_bound(queue.begin() + static_cast<std::ptrdiff_t>(next), queue.end(), entry,
                         [](const Timed& a, const Timed& b) { return a.time < b.time; });
    queue.insert(later, entry);
}

void ScriptedInput::Collect(double realtimeSinceStartup, std::vector<InputEvent>& out) {
    // A clock that steps back leaves the last time standing, so events stamped for the next frame
    // are still due.
    lastCollectTime = std::max(lastCollectTime, realtimeSinceStartup);
    while (next < queue.size() && queue[next].time <= lastCollectTime) {
        out.push_back(queue[next].event);
        ++next;
    }
    if (next == queue.size()) {
        Clear();
    } else if (next >= kCompactAfter) {
        queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(next));
        next = 0;
    }
}

}  // namespace engine
