/*
 * Holds the process-wide sound state and passes it on to whichever backend is installed. Pitches,
 * category volumes and the mute flag are stored here as well as sent, so SetBackend can replay
 * them into a replacement. Each list of values is indexed by its own name table, so the two must
 * be filled and cleared together. Mixer and mute changes reach the registered channels through
 * RefreshGain, while clips are cached by name.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/audio/SoundNameTable.h"
#include "platform/engine/Log.h"

#ifndef PELLORAN_SOUND_DIR
// A relative path, so it depends on the working directory unless the build defines the macro.
#define PELLORAN_SOUND_DIR "generated/sounds"
#endif

namespace audio {
namespace {

constexpr std::string_view kClipExtension = ".wav";

void RefreshChannels();

struct ToolkitState {
    ToolkitState() {
        // The listener must not fire before this constructor returns: RefreshChannels goes through
        // State(), whose static is still being built.
        mixer.SetListener([] { RefreshChannels(); });
    }

    std::unique_ptr<AudioBackend> backend = std::make_unique<RecordingAudioBackend>();
    // Non-owning view of `backend`, null while a backend of another kind is installed. It is
    // initialised from `backend`, so it must stay declared after it.
    RecordingAudioBackend* recording = static_cast<RecordingAudioBackend*>(backend.get());
    SoundNameTable sounds;
    std::vector<float> pitches;
    SoundNameTable categories;
    std::vector<float> volumes;
    bool muted = false;
    AudioMixer mixer;
    std::vector<AudioChannel*> channels;  // every live channel; each removes itself
    std::filesystem::path soundDirectory = PELLORAN_SOUND_DIR;
    SoundNameTable clipNames;
    std::vector<std::shared_ptr<const AudioClip>> clips;  // by clipNames index; null = missing
};

ToolkitState& State() {
    static ToolkitState state;
    return state;
}

// RefreshGain must not register or unregister a channel, as that would change the vector being
// walked.
void RefreshChannels() {
    ToolkitState& state = State();
    for (AudioChannel* channel : state.channels) {
        channel->RefreshGain();
    }
    state.backend->OnMixerChanged();
}

// Finds or creates the value for a name; the first name in an empty table gets index 0 and grows
// `values` to one element. The reference holds only until `values` grows again.
float& Entry(SoundNameTable& table, std::vector<float>& values, std::string_view name,
             float initial) {
    const std::size_t index = table.Intern(name);
    if (index >= values.size()) {
        values.resize(index + 1, initial);
    }
    return values[index];
}

// Does not intern, so asking about an unknown name leaves the table as it was.
float Lookup(const SoundNameTable& table, const std::vector<float>& values, std::string_view name,
             float fallback) {
    const auto index = table.Find(name);
    return index && *index < values.size() ? values[*index] : fallback;
}

}  // namespace

void Audio::Play(std::string_view name) {
    ToolkitState& state = State();
    const float pitch = Lookup(state.sounds, state.pitches, name, kDefaultPitch);
    state.backend->Play({name, pitch});
}

void Audio::Stop(std::string_view name) {
    State().backend->Stop(name);
}

void Audio::SetPitch(std::string_view name, float pitch) {
    // NaN needs the finiteness test, since it would pass the comparison with zero.
    if (!std::isfinite(pitch) || pitch <= 0.0F) {
        engine::Log::Warning("Audio: pitch {} for '{}' is not a positive number; kept at {}", pitch,
                             name, GetPitch(name));
        return;
    }
    ToolkitState& state = State();
    Entry(state.sounds, state.pitches, name, kDefaultPitch) = pitch;
    state.backend->SetPitch(name, pitch);
}

void Audio::ResetPitch(std::string_view name) {
    SetPitch(name, kDefaultPitch);
}

float Audio::GetPitch(std::string_view name) {
    const ToolkitState& state = State();
    return Lookup(state.sounds, state.pitches, name, kDefaultPitch);
}

void Audio::SetMuted(bool muted) {
    ToolkitState& state = State();
    // Stored before the channels refresh, so one that asks IsMuted sees the new value.
    state.muted = muted;
    state.backend->SetMuted(muted);
    for (AudioChannel* channel : state.channels) {
        channel->RefreshGain();
    }
}

bool Audio::IsMuted() {
    return State().muted;
}

void Audio::SetCategoryVolume(std::string_view category, float volume) {
    if (!std::isfinite(volume)) {
        engine::Log::Warning("Audio: volume of '{}' is not a number; kept at {}", category,
                             GetCategoryVolume(category));
        return;
    }
    // An out-of-range volume moves to the nearest end, so -0.2 becomes 0, whereas a non-finite one
    // was turned away above and the old value stays.
    const float clamped = std::clamp(volume, 0.0F, kFullVolume);
    if (clamped != volume) {
        engine::Log::Warning("Audio: volume {} of '{}' is outside 0..1; set to {}", volume,
                             category, clamped);
    }
    ToolkitState& state = State();
    Entry(state.categories, state.volumes, category, kFullVolume) = clamped;
    state.backend->SetCategoryVolume(category, clamped);
}

float Audio::GetCategoryVolume(std::string_view category) {
    const ToolkitState& state = State();
    return Lookup(state.categories, state.volumes, category, kFullVolume);
}

// Takes ownership; null installs a fresh recording backend. The old backend is destroyed on
// assignment, and channels it created are not recreated here.
void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    ToolkitState& state = State();
    if (!backend) {
        auto recording = std::make_unique<RecordingAudioBackend>();
        state.recording = recording.get();
        backend = std::move(recording);
    } else {
        state.recording = dynamic_cast<RecordingAudioBackend*>(backend.get());
    }
    state.backend = std::move(backend);
    state.backend->SetMuted(state.muted);
    // Only names that were given a value have entries, so the new backend hears nothing about the
    // rest.
    for (std::size_t i = 0; i < state.volumes.size(); ++i) {
        state.backend->SetCategoryVolume(state.categories.Name(i), state.volumes[i]);
    }
    for (std::size_t i = 0; i < state.pitches.size(); ++i) {
        state.backend->SetPitch(state.sounds.Name(i), state.pitches[i]);
    }
}

AudioBackend& Audio::Backend() {
    return *State().backend;
}

RecordingAudioBackend* Audio::Recording() {
    return State().recording;
}

AudioMixer& Audio::Mixer() {
    return State().mixer;
}

// An unknown group falls back to group 0, so the caller still gets a channel from the backend.
// Listing it for gain refreshes is left to RegisterChannel.
std::unique_ptr<AudioChannel> Audio::CreateChannel(std::string_view group) {
    ToolkitState& state = State();
    auto found = state.mixer.FindGroup(group);
    if (!found) {
        engine::Log::Warning("Audio: the mixer has no group '{}'; the channel goes to '{}'", group,
                             state.mixer.GroupName(0));
    }
    return state.backend->CreateChannel(found.value_or(0));
}

std::shared_ptr<const AudioClip> Audio::LoadClip(std::string_view name) {
    ToolkitState& state = State();
    if (const auto index = state.clipNames.Find(name)) {
        // May be null: a failed load is remembered too, so the file is not read again on every
        // request.
        return state.clips[*index];
    }
    OfferClip(name, AudioClip::LoadWav(ClipFile(name)));
    // The name was not known above, so OfferClip has just appended its entry and it is the last
    // one.
    return state.clips.back();
}

// The first offer for a name wins; later ones are dropped, even if the first had failed.
void Audio::OfferClip(std::string_view name, ClipResult read) {
    ToolkitState& state = State();
    if (state.clipNames.Find(name)) {
        return;
    }
    if (!read.ok()) {
        engine::Log::Warning("Audio: clip '{}' is silent: {}", name, read.error);
    }
    // Interning and appending go together, failed reads included, so that a name's index stays the
    // position of its clip.
    state.clipNames.Intern(name);
    state.clips.push_back(std::move(read.clip));
}

std::filesystem::path Audio::ClipFile(std::string_view name) {
    return State().soundDirectory / (std::string(name) + std::string(kClipExtension));
}

// Unlike OfferClip, this replaces an existing entry, including a null one. Whoever still holds the
// old clip keeps it alive through the shared pointer.
void Audio::AddClip(std::shared_ptr<const AudioClip> clip) {
    if (!clip) {
        return;
    }
    ToolkitState& state = State();
    const std::size_t index = state.clipNames.Intern(clip->name());
    if (index >= state.clips.size()) {
        state.clips.resize(index + 1);
    }
    state.clips[index] = std::move(clip);
}

// Forgets every cached clip, those given to AddClip included, so later loads read from the new
// folder.
void Audio::SetSoundDirectory(std::filesystem::path folder) {
    ToolkitState& state = State();
    state.soundDirectory = std::move(folder);
    state.clipNames.Clear();
    state.clips.clear();
}

std::filesystem::path Audio::SoundDirectory() {
    return State().soundDirectory;
}

void Audio::RegisterChannel(AudioChannel& channel) {
    State().channels.push_back(&channel);
}

// Does nothing for a channel that is not in the list.
void Audio::UnregisterChannel(AudioChannel& channel) {
    std::vector<AudioChannel*>& channels = State().channels;
    channels.erase(std::remove(channels.begin(), channels.end(), &channel), channels.end());
}

void Audio::Reset() {
    ToolkitState& state = State();
    state.mixer.Reset();
    SetSoundDirectory(PELLORAN_SOUND_DIR);
    state.sounds.Clear();
    state.pitches.clear();
    state.categories.Clear();
    state.volumes.clear();
    state.muted = false;
    // Comes last because SetBackend replays the stored state: with the tables empty and mute off,
    // the new recording backend receives no old pitches or volumes.
    SetBackend(nullptr);
}

}  // namespace audio
