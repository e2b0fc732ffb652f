/*
 * Plays one of two configured sounds, picked by the state the caller passes.
 */
#include "game/audio/AudioToggleTrigger.h"

#include "platform/audio/Audio.h"

namespace Kestrow::Pelloran::Audio {

void AudioToggleTrigger::PlaySound(bool isOn) const {
    audio::Audio::Play(isOn ? onAudioToTrigger : offAudioToTrigger);
}

}  // namespace Kestrow::Pelloran::Audio
