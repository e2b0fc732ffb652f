#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace Kestrow::Pelloran::Audio {

// The sound of a toggle: one for switching on, one for switching off.
class AudioToggleTrigger : public engine::Component {
  public:
    std::string onAudioToTrigger = "ToggleOn";
    std::string offAudioToTrigger = "ToggleOff";

    void PlaySound(bool isOn) const;
};

}  // namespace Kestrow::Pelloran::Audio
