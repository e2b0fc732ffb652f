#pragma once

#include <functional>

#include "platform/engine/Component.h"

namespace Kestrow::Pelloran::UI {

// The main menu's privacy control: shown only where the publisher asks for the player's
// consent, and opening the publisher's consent settings. Our publisher SDK asks for no
// consent and has no settings screen, so the control hides itself when it starts.
class MainMenuPrivacyButton : public engine::Component {
  public:
    // Would run when the consent settings close; the settings are opened without one.
    std::function<void()> onSettingsClosed;

    void Start() override;
    void OpenPrivacySettings();
};

}  // namespace Kestrow::Pelloran::UI
