#pragma once

namespace Kestrow::Pelloran::Haptics {

// Holds what the platform's haptic call is made on (on a phone, the activity's view; here the
// platform haptics facade, which needs no handle) and makes the call.
class HapticFeedbackManager {
  public:
    // The platform's short key-press feedback.
    void PerformHapticFeedback() const;
};

}  // namespace Kestrow::Pelloran::Haptics
