/*
 * Plays the sound opposite to the state passed in: true picks soundNameOff.
 */
#include "game/audio/PlayAudioToggle.h"

#include "platform/audio/Audio.h"

namespace Kestrow::Pelloran::Audio {

void PlayAudioToggle::PlayToggleSound(bool isOn) const {
    audio::Audio::Play(isOn ? soundNameOff : soundNameOn);
}

}  // namespace Kestrow::Pelloran::Audio
