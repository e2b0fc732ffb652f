/*
 * Passes the sound switch's value straight to the checkmark's visibility; a missing checkmark is
 * ignored.
 */
#include "game/ui/MainMenuAudioButton.h"

#include "platform/engine/GameObject.h"

namespace Kestrow::Pelloran::UI {

void MainMenuAudioButton::OnToggle(bool on) {
    if (engine::GameObject* mark = checkmark.get()) {
        mark->SetActive(on);
    }
}

}  // namespace Kestrow::Pelloran::UI
