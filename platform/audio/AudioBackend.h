#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/audio/AudioChannel.h"

namespace audio {

// One sound to start: its name in the toolkit's sound definitions and the pitch it plays at
// (1 = as recorded; 2 = an octave up).
struct PlayRequest {
    std::string_view name;
    float pitch = 1.0F;
};

// What produces (or stands in for) the sound. The facade validates every value and keeps the
// per-sound state (pitch, global mute, category volumes); a backend maps names to its clips
// and plays them. Names a backend does not know are its to report, once. Main thread only.
class AudioBackend {
  public:
    AudioBackend() = default;
    virtual ~AudioBackend() = default;
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;

    virtual void Play(const PlayRequest& request) = 0;
    virtual void Stop(std::string_view name) = 0;
    // Applies to the instances of `name` that are playing now as well as to later ones.
    virtual void SetPitch(std::string_view name, float pitch) = 0;
    // Muted sound keeps playing silently, so unmuting mid-sound resumes where it would be.
    virtual void SetMuted(bool muted) = 0;
    // 0 (silent) to 1 (full).
    virtual void SetCategoryVolume(std::string_view category, float volume) = 0;
    // A level of the toolkit's mixer changed (Audio::Mixer()).
    virtual void OnMixerChanged() {}
    // A channel of this backend routed through mixer group `group`; silent unless the
    // backend plays sound.
    virtual std::unique_ptr<AudioChannel> CreateChannel(std::size_t group);
};

}  // namespace audio
