/*
 * Works out where a voice would be instead of playing it: the offset last fixed plus the clock
 * seconds since then, times the pitch. Play and SetTime fix a new starting point, and every query
 * computes from it.
 */
#include "platform/audio/SilentAudioChannel.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/time/Time.h"

namespace audio {

void SilentAudioChannel::Play() {
    if (!clip()) {
        return;
    }
    // Playing a voice that plays (or ran out) starts it over, as a device's source does.
    if (playing_) {
        startOffset_ = 0.0;
    }
    playing_ = true;
    startClock_ = engine::Time::unscaledTimeAsDouble();
    pitchAtStart_ = pitch();
}

void SilentAudioChannel::Stop() {
    playing_ = false;
    startOffset_ = 0.0;
}

double SilentAudioChannel::Position() const {
    if (!playing_) {
        return startOffset_;
    }
    return startOffset_ + (engine::Time::unscaledTimeAsDouble() - startClock_) * pitchAtStart_;
}

bool SilentAudioChannel::isPlaying() const {
    return playing_ && clip() && (loop() || Position() < static_cast<double>(clipLength()));
}

float SilentAudioChannel::time() const {
    const auto length = static_cast<double>(clipLength());
    if (length <= 0.0) {
        return 0.0F;
    }
    const double position = Position();
    // With a 2 s clip, position 5 gives time 1.
    if (loop()) {
        return static_cast<float>(std::fmod(position, length));
    }
    // A voice that ran out is stopped and back at its start.
    return position < length ? static_cast<float>(position) : 0.0F;
}

void SilentAudioChannel::SetTime(float seconds) {
    const float clamped = std::isfinite(seconds) ? std::clamp(seconds, 0.0F, clipLength()) : 0.0F;
    // playing_ stays set after a clip runs out, so moving the offset back would make the voice
    // sound again; clearing it leaves the restart to Play.
    if (playing_ && !isPlaying()) {
        playing_ = false;
    }
    startOffset_ = clamped;
    startClock_ = engine::Time::unscaledTimeAsDouble();
}

void SilentAudioChannel::Rebase() {
    // Two seconds at pitch 1, then one at pitch 2, make 2 + 2 = 4; without the rebase all three
    // would count double and give 6.
    if (playing_ && isPlaying()) {
        startOffset_ = time();
        startClock_ = engine::Time::unscaledTimeAsDouble();
    }
}

void SilentAudioChannel::ApplyPitch(float pitch) {
    Rebase();
    pitchAtStart_ = pitch;
}

void SilentAudioChannel::ApplyLoop(bool /*loop*/) {
    Rebase();
}

}  // namespace audio
