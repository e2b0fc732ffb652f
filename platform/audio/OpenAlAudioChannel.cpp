/*
 * Drives one OpenAL source as a channel. AL calls act on whichever context is current, so each
 * path to the source first makes the device's context current. The position lives in two places:
 * while the source plays, its own offset counts, and otherwise pendingTime_ holds where the next
 * Play begins.
 */
#include "platform/audio/OpenAlAudioChannel.h"

#include <algorithm>
#include <cmath>

#include <AL/al.h>

namespace audio {

OpenAlAudioChannel::OpenAlAudioChannel(std::shared_ptr<OpenAlDevice> device, std::size_t group)
    : AudioChannel(group), device_(std::move(device)) {
    device_->MakeCurrent();
    alGenSources(1, &source_);
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    RefreshGain();
}

OpenAlAudioChannel::~OpenAlAudioChannel() {
    // device_ is a member, so it is released only after this body, and the context is still there
    // for these calls.
    device_->MakeCurrent();
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    alDeleteSources(1, &source_);
}

void OpenAlAudioChannel::Play() {
    if (!clip()) {
        return;
    }
    device_->MakeCurrent();
    // A stopped source would restart from its start whatever its offset; a rewound one takes
    // the offset given before it plays.
    alSourceRewind(source_);
    if (pendingTime_ > 0.0F) {
        alSourcef(source_, AL_SEC_OFFSET, pendingTime_);
    }
    // Used up by this start, so a later Play without a new SetTime begins at 0.
    pendingTime_ = 0.0F;
    alSourcePlay(source_);
}

void OpenAlAudioChannel::Stop() {
    device_->MakeCurrent();
    alSourceStop(source_);
    pendingTime_ = 0.0F;
}

bool OpenAlAudioChannel::isPlaying() const {
    device_->MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

float OpenAlAudioChannel::time() const {
    if (!isPlaying()) {
        return pendingTime_;
    }
    ALfloat seconds = 0.0F;
    alGetSourcef(source_, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenAlAudioChannel::SetTime(float seconds) {
    // NaN and infinities become 0; for a 3 s clip, -1 gives 0 and 5 gives 3.
    const float clamped = std::isfinite(seconds) ? std::clamp(seconds, 0.0F, clipLength()) : 0.0F;
    if (isPlaying()) {
        // isPlaying has already made the context current.
        alSourcef(source_, AL_SEC_OFFSET, clamped);
    } else {
        pendingTime_ = clamped;
    }
}

void OpenAlAudioChannel::ApplyClip() {
    device_->MakeCurrent();
    // A null clip or a failed upload gives buffer 0, which leaves the source with nothing to play.
    const unsigned int buffer = device_->BufferFor(clip());
    alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
}

void OpenAlAudioChannel::ApplyGain(float gain) {
    device_->MakeCurrent();
    alSourcef(source_, AL_GAIN, gain);
}

void OpenAlAudioChannel::ApplyPitch(float pitch) {
    device_->MakeCurrent();
    alSourcef(source_, AL_PITCH, pitch);
}

void OpenAlAudioChannel::ApplyLoop(bool loop) {
    device_->MakeCurrent();
    alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

}  // namespace audio
