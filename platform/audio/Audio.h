#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioChannel.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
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

    // The mixer of every channel and named sound; a change of its levels reaches what plays
    // at once.
    static AudioMixer& Mixer();

    // A channel of the installed backend routed through the mixer group named `group` (the
    // first group when there is none of that name, with a warning).
    static std::unique_ptr<AudioChannel> CreateChannel(std::string_view group);

    // The clip `name`.wav of the sound folder, read once and kept. A clip that is missing or
    // unreadable is logged the first time it is asked for, and is null from then on.
    static std::shared_ptr<const AudioClip> LoadClip(std::string_view name);
    // Keeps a clip made in code under its name, in place of any file of that name.
    static void AddClip(std::shared_ptr<const AudioClip> clip);
    // Hands over the clip `name` as read from the sound folder elsewhere (a backend reads its
    // clips on a thread of its own): kept as LoadClip would keep it, its failure logged as
    // LoadClip logs it, unless a clip of that name is kept already, which stays.
    static void OfferClip(std::string_view name, ClipResult read);
    // The file LoadClip reads the clip `name` from.
    static std::filesystem::path ClipFile(std::string_view name);
    // The folder clips are read from: the build's generated sounds unless set (tests).
    static void SetSoundDirectory(std::filesystem::path folder);
    static std::filesystem::path SoundDirectory();

    // Hands the current mute and category volumes to the new backend. Null installs a fresh
    // recording backend. Channels made earlier stay on the backend that made them.
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend& Backend();
    // The recording backend when it is the one installed, else null.
    static RecordingAudioBackend* Recording();

    // A fresh start: recording backend, every pitch 1, unmuted, every category at full volume,
    // every mixer level at 0 dB, no clip kept, the default sound folder.
    static void Reset();

    static constexpr float kDefaultPitch = 1.0F;
    static constexpr float kFullVolume = 1.0F;

  private:
    friend class AudioChannel;
    static void RegisterChannel(AudioChannel& channel);
    static void UnregisterChannel(AudioChannel& channel);
};

}  // namespace audio
