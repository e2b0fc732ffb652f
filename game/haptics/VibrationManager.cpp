/*
 * Gates vibration requests behind two flags before they reach the platform call. Start switches
 * vibration off and hides its button when the platform haptics are not in use; ToggleActive flips
 * the flag later.
 */
#include "game/haptics/VibrationManager.h"

#include "game/haptics/AndroidHapticFeedbackManager.h"
#include "platform/engine/GameObject.h"

namespace Kestrow::Pelloran::Haptics {

void VibrationManager::Start() {
    if (useAndroidVibrationForTesting) {
        return;
    }
    if (vibrationButton) {
        vibrationButton->SetActive(false);
    }
    vibrationsActive = false;
}

void VibrationManager::Vibrate(VibrationType type) const {
    if (vibrationsActive && useAndroidVibrationForTesting) {
        AndroidHapticFeedbackManager::HapticFeedback(type);
    }
}

void VibrationManager::VibrateIfPresent(VibrationType type) {
    if (InstanceExists()) {
        Instance().Vibrate(type);
    }
}

void VibrationManager::ToggleActive() {
    vibrationsActive = !vibrationsActive;
    if (vibrationToggle) {
        vibrationToggle->SetActive(vibrationsActive);
    }
    // The flag is already flipped here, so switching on answers with a pulse and switching off
    // stays silent.
    if (vibrationsActive) {
        Vibrate(VibrationType::Heavy);
    }
}

}  // namespace Kestrow::Pelloran::Haptics
