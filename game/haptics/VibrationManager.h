#pragma once

#include <cstdint>

#include "framework/utility/Singleton.h"
#include "platform/engine/Ref.h"

namespace Kestrow::Pelloran::Haptics {

// The one way in to haptic feedback. Gameplay asks for a kind of vibration; it reaches the
// platform only while vibration is switched on and the platform haptics are in use
// (useAndroidVibrationForTesting). The settings toggle switches it; the choice lasts until the
// game closes.
class VibrationManager : public Framework::Utility::Singleton<VibrationManager> {
  public:
    enum class VibrationType : std::int32_t {
        Null = 0,
        Light = 1,
        Medium = 2,
        Heavy = 3,
        Warning = 4,
        Error = 5,
        Success = 6,
        SelectionChange = 7,
    };

    engine::Ref<engine::GameObject> vibrationButton;  // the settings control
    // The toggle's check mark: shown while vibration is on.
    engine::Ref<engine::GameObject> vibrationToggle;
    // The platform haptics are used only when this is set.
    bool useAndroidVibrationForTesting = false;
    bool vibrationsActive = true;

    void Start() override;

    void Vibrate(VibrationType type) const;
    // Vibrate on the scene's manager; nothing when there is none (a bare test scene).
    static void VibrateIfPresent(VibrationType type);
    void ToggleActive();
};

}  // namespace Kestrow::Pelloran::Haptics
