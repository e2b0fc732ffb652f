#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace Kestrow::Pelloran::Audio {

// A toggle's sound told by the state it leaves: a toggle that is on plays soundNameOff and one
// that is off plays soundNameOn (the toggles that use it report their state before the
// switch).
class PlayAudioToggle : public engine::Component {
  public:
    std::string soundNameOn;
    std::string soundNameOff;

    void PlayToggleSound(bool isOn) const;
};

}  // namespace Kestrow::Pelloran::Audio
