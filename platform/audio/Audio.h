#pragma once

#include <memory>
#include <string_view>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/RecordingAudioBackend.h"

namespace audio {

// The audio toolkit as the game calls it: sounds by name, each with its own pitch (1 until
// set, so the "Perfect" chime can climb along a streak and drop back), a global mute and a
// volume per category. It forwards to one backend; the silent recording backend is installed
// until another is set, so headless runs and tests play nothing and can read back what was
// played. Bad values (non-finite or non-positive pitch, volume outside 0..1) are logged once
// per call and replaced by a usable value. Playing a sound does not allocate once its name
// has been seen. Main thread only.
class Audio {
  public:
    Audio() = delete;

    static void Play(std::string_view name);
    static void Stop(std::string_view name);
    static void SetPitch(std::string_view name, float pitch);
    static void ResetPitch(std::string_view name);
    static float GetPitch(std::string_view name);

    static void SetMuted(bool muted);
    static bool IsMuted();

    // `volume` from 0 (silent) to 1 (full); outside that it is clamped, with a warning.
    static void SetCategoryVolume(std::string_view category, float volume);
    static float GetCategoryVolume(std::string_view category);

    // Hands the current mute and category volumes to the new backend. Null installs a fresh
    // recording backend.
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend& Backend();
    // The recording backend when it is the one installed, else null.
    static RecordingAudioBackend* Recording();

    // A fresh start: recording backend, every pitch 1, unmuted, every category at full volume.
    static void Reset();

    static constexpr float kDefaultPitch = 1.0F;
    static constexpr float kFullVolume = 1.0F;
};

}  // namespace audio
