#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/haptics/HapticsBackend.h"

namespace haptics {

struct RecordedHaptic {
    HapticRequest request;
    float time = 0.0F;  // scaled game seconds (Time::time) of the request
    int frame = 0;
};

// Feels nothing and remembers the last kHistoryCapacity requests (and how many there were).
class RecordingHapticsBackend : public HapticsBackend {
  public:
    static constexpr std::size_t kHistoryCapacity = 1024;

    RecordingHapticsBackend();

    void Perform(const HapticRequest& request) override;

    // Oldest first.
    std::vector<RecordedHaptic> Requests() const;
    std::uint64_t TotalRequests() const { return total_; }
    void Clear();

  private:
    std::vector<RecordedHaptic> history_;  // ring of kHistoryCapacity
    std::size_t start_ = 0;
    std::uint64_t total_ = 0;
};

}  // namespace haptics
