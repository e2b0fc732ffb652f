/*
 * Hides the privacy control as soon as it starts; a request to open the settings only logs a
 * warning.
 */
#include "game/ui/MainMenuPrivacyButton.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace Kestrow::Pelloran::UI {

void MainMenuPrivacyButton::Start() {
    gameObject().SetActive(false);
}

void MainMenuPrivacyButton::OpenPrivacySettings() {
    engine::Log::Warning(
        "Privacy settings requested, but the publisher offers no consent settings");
}

}  // namespace Kestrow::Pelloran::UI
