/*
 * Reads the saved mute preference and shows its opposite on the toggle and the picture; either
 * reference may be empty and is then skipped without affecting the other.
 */
#include "game/ui/SoundToggleSync.h"

#include "game/audio/AudioVolumizer.h"
#include "game/ui/MainMenuAudioButton.h"
#include "platform/engine/store/Prefs.h"
#include "platform/engine/ui/Toggle.h"

namespace Kestrow::Pelloran::UI {

void SoundToggleSync::Start() {
    Show();
}

void SoundToggleSync::OnEnable() {
    Show();
}

void SoundToggleSync::Show() {
    const bool on = engine::Prefs::GetInt(Audio::AudioVolumizer::kMuteKey, 0) != 1;
    if (engine::ui::Toggle* shown = toggle.get()) {
        shown->SetIsOnWithoutNotify(on);
    }
    if (UI::MainMenuAudioButton* button = picture.get()) {
        button->OnToggle(on);
    }
}

}  // namespace Kestrow::Pelloran::UI
