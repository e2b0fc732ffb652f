#pragma once

#include <memory>

#include "platform/haptics/HapticsBackend.h"
#include "platform/haptics/RecordingHapticsBackend.h"

namespace haptics {

// The platform's feedback patterns the game uses.
enum class FeedbackConstant : int {
    KeyPress = 1,  // the short key-press tick
};

// The platform's haptic call. Every request is logged (on a machine without a motor the log
// line is the feedback) and handed to the backend; the recording backend is installed until
// another is set. Main thread only.
class Haptics {
  public:
    Haptics() = delete;

    // How a pattern feels on a rumble motor: a key press is a faint, very short tick.
    static constexpr float kKeyPressIntensity = 0.35F;
    static constexpr float kKeyPressSeconds = 0.03F;

    static void PerformHapticFeedback(FeedbackConstant constant);
    // `intensity` is clamped to 0..1; a duration that is not a positive number is refused.
    static void Rumble(float intensity, float seconds);

    // Null installs a fresh recording backend.
    static void SetBackend(std::unique_ptr<HapticsBackend> backend);
    // The recording backend when it is the one installed, else null.
    static RecordingHapticsBackend* Recording();
    static void Reset();
};

}  // namespace haptics
