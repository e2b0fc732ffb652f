/*
 * Keeps a channel's settings and turns them into calls on the Apply hooks that a derived class
 * implements. Setters store the value first and then apply it; volume, mute, mixer and global mute
 * all meet in EffectiveGain.
 */
#include "platform/audio/AudioChannel.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/engine/Log.h"

namespace audio {

AudioChannel::AudioChannel(std::size_t group) : group_(group) {
    // Stores the pointer and calls no virtual method, as the derived part does not exist yet.
    Audio::RegisterChannel(*this);
}

AudioChannel::~AudioChannel() {
    Audio::UnregisterChannel(*this);
}

void AudioChannel::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Stops while the old clip is still held, so ApplyClip runs on a stopped channel.
    Stop();
    clip_ = std::move(clip);
    ApplyClip();
}

float AudioChannel::clipLength() const noexcept {
    return clip_ ? clip_->length() : 0.0F;
}

void AudioChannel::SetVolume(float volume) {
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0F, 1.0F) : volume_;
    RefreshGain();
}

void AudioChannel::SetPitch(float pitch) {
    if (!std::isfinite(pitch) || pitch <= 0.0F) {
        engine::Log::Warning("Audio: channel pitch {} is not a positive number; kept at {}", pitch,
                             pitch_);
        return;
    }
    pitch_ = pitch;
    ApplyPitch(pitch);
}

void AudioChannel::SetMute(bool mute) {
    mute_ = mute;
    RefreshGain();
}

void AudioChannel::SetLoop(bool loop) {
    loop_ = loop;
    ApplyLoop(loop);
}

float AudioChannel::EffectiveGain() const {
    if (mute_ || Audio::IsMuted()) {
        return 0.0F;
    }
    // Volume 0.5 in a group at -20 dB (gain 0.1) gives 0.05.
    return volume_ * Audio::Mixer().GroupGain(group_);
}

void AudioChannel::RefreshGain() {
    ApplyGain(EffectiveGain());
}

}  // namespace audio
