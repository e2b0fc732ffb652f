#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace Kestrow::Pelloran::Audio {

// Plays one named sound from its recorded pitch when a designer-wired callback fires.
class AudioPlayTrigger : public engine::Component {
  public:
    std::string audioID;

    void PlaySound() const;
};

}  // namespace Kestrow::Pelloran::Audio
