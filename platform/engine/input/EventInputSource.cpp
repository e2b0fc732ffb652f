#include "platform/engine/input/EventInputSource.h"

#include "platform/engine/Log.h"

namespace engine {
namespace {

// A frame loop that stalls (a debugger, a hung load) must not let events pile up without
// bound. Far more presses than anyone makes between two frames; motion is folded anyway.
constexpr std::size_t kMaxPendingEvents = 1024;
// Releases are still taken past the limit, up to this many, so nothing stays held down.
constexpr std::size_t kMaxPendingWithReleases = 2 * kMaxPendingEvents;

bool IsRelease(const InputEvent& event) {
    return event.kind == InputEvent::Kind::PointerUp || event.kind == InputEvent::Kind::KeyUp;
}

}  // namespace

void EventInputSource::Push(const InputEvent& event) {
    // Only the last position of a run of moves matters, so a fast mouse costs one entry.
    if (event.kind == InputEvent::Kind::PointerMove && !pending.empty() &&
        pending.back().kind == InputEvent::Kind::PointerMove) {
        pending.back().position = event.position;
        return;
    }
    const std::size_t limit = IsRelease(event) ? kMaxPendingWithReleases : kMaxPendingEvents;
    if (pending.size() >= limit) {
        if (!overflowReported) {
            Log::Warning("EventInputSource: more than {} events between two frames, dropping",
                         kMaxPendingEvents);
            overflowReported = true;
        }
        return;
    }
    pending.push_back(event);
}

void EventInputSource::Collect(double /*realtimeSinceStartup*/, std::vector<InputEvent>& out) {
    out.insert(out.end(), pending.begin(), pending.end());
    pending.clear();
    overflowReported = false;
}

}  // namespace engine
