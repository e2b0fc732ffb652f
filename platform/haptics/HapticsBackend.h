#pragma once

namespace haptics {

// One haptic pulse. `feedbackConstant` names a platform feedback pattern (0 for a plain
// rumble); `intensity` (0..1) and `seconds` are what a rumble motor is driven with.
struct HapticRequest {
    int feedbackConstant = 0;
    float intensity = 0.0F;
    float seconds = 0.0F;
};

// What makes the pulse felt (a gamepad's rumble later). The facade has validated the values.
class HapticsBackend {
  public:
    HapticsBackend() = default;
    virtual ~HapticsBackend() = default;
    HapticsBackend(const HapticsBackend&) = delete;
    HapticsBackend& operator=(const HapticsBackend&) = delete;

    virtual void Perform(const HapticRequest& request) = 0;
};

}  // namespace haptics
