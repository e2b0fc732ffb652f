#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Kestrow::Pelloran::UI {

// The main menu's sound switch picture: `checkmark` is shown while the sound is on. The
// scene wires the switch's onValueChanged to OnToggle.
class MainMenuAudioButton : public engine::Component {
  public:
    engine::Ref<engine::GameObject> checkmark;

    void OnToggle(bool on);
};

}  // namespace Kestrow::Pelloran::UI
