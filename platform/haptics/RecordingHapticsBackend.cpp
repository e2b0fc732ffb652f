/*
 * Keeps the latest haptic requests, stamped with game time and frame, and returns them as an
 * ordered copy.
 */
#include "platform/haptics/RecordingHapticsBackend.h"

#include "platform/engine/time/Time.h"

namespace haptics {

RecordingHapticsBackend::RecordingHapticsBackend() {
    history_.reserve(kHistoryCapacity);
}

void RecordingHapticsBackend::Perform(const HapticRequest& request) {
    ++total_;
    const RecordedHaptic record{request, engine::Time::time(), engine::Time::frameCount()};
    if (history_.size() < kHistoryCapacity) {
        history_.push_back(record);
        return;
    }
    // The ring is full here, so start_ marks the oldest record, which is replaced.
    history_[start_] = record;
    start_ = (start_ + 1) % kHistoryCapacity;
}

std::vector<RecordedHaptic> RecordingHapticsBackend::Requests() const {
    std::vector<RecordedHaptic> requests;
    requests.reserve(history_.size());
    for (std::size_t i = 0; i < history_.size(); ++i) {
        // start_ stays 0 until the ring is full, so only a full ring wraps.
        requests.push_back(history_[(start_ + i) % history_.size()]);
    }
    return requests;
}

void RecordingHapticsBackend::Clear() {
    history_.clear();
    start_ = 0;
    total_ = 0;
}

}  // namespace haptics
