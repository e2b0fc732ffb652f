/*
 * Turns away vibration kinds outside Light to SelectionChange and passes the rest to one shared
 * helper, made on first use.
 */
#include "game/haptics/AndroidHapticFeedbackManager.h"

namespace Kestrow::Pelloran::Haptics {

void AndroidHapticFeedbackManager::HapticFeedback(VibrationManager::VibrationType type) {
    using Type = VibrationManager::VibrationType;
    const auto value = static_cast<std::int32_t>(type);
    // Compared as integers, so a number cast into the enumeration is checked too: 0 and 8 return
    // here.
    if (value < static_cast<std::int32_t>(Type::Light) ||
        value > static_cast<std::int32_t>(Type::SelectionChange)) {
        return;
    }
    if (!mHapticFeedbackManager) {
        mHapticFeedbackManager = std::make_unique<HapticFeedbackManager>();
    }
    mHapticFeedbackManager->PerformHapticFeedback();
}

}  // namespace Kestrow::Pelloran::Haptics
