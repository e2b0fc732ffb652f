#pragma once

#include <memory>

#include "game/haptics/HapticFeedbackManager.h"
#include "game/haptics/VibrationManager.h"

namespace Kestrow::Pelloran::Haptics {

// The platform end of vibration. Every real kind (Light to SelectionChange) gives the same
// short key-press feedback; Null and values outside the enumeration give none.
class AndroidHapticFeedbackManager {
  public:
    AndroidHapticFeedbackManager() = delete;

    static void HapticFeedback(VibrationManager::VibrationType type);

    // Made on the first feedback and kept for the rest of the program.
    static inline std::unique_ptr<HapticFeedbackManager> mHapticFeedbackManager;
};

}  // namespace Kestrow::Pelloran::Haptics
