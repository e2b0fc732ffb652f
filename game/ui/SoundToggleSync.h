#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine::ui {
class Toggle;
}  // namespace engine::ui

namespace Kestrow::Pelloran::UI {
class MainMenuAudioButton;
}  // namespace Kestrow::Pelloran::UI

namespace Kestrow::Pelloran::UI {

// Shows the global mute on the main menu's sound switch when it starts and whenever it is
// shown: on while the preference "PPMuteAudio" is not 1. The switch is set quietly (the state
// is only shown, not changed), and its picture follows.
class SoundToggleSync : public engine::Component {
  public:
    engine::Ref<engine::ui::Toggle> toggle;
    engine::Ref<UI::MainMenuAudioButton> picture;

    void Start() override;
    void OnEnable() override;

  private:
    void Show();
};

}  // namespace Kestrow::Pelloran::UI
