/*
 * Resets the named sound's pitch before playing, so an earlier pitch change does not carry over.
 */
#include "game/audio/AudioPlayTrigger.h"

#include "platform/audio/Audio.h"

namespace Kestrow::Pelloran::Audio {

void AudioPlayTrigger::PlaySound() const {
    audio::Audio::ResetPitch(audioID);
    audio::Audio::Play(audioID);
}

}  // namespace Kestrow::Pelloran::Audio
