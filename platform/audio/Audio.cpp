#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/audio/SoundNameTable.h"
#include "platform/engine/Log.h"

namespace audio {
namespace {

struct ToolkitState {
    std::unique_ptr<AudioBackend> backend = std::make_unique<RecordingAudioBackend>();
    RecordingAudioBackend* recording = static_cast<RecordingAudioBackend*>(backend.get());
    SoundNameTable sounds;
    std::vector<float> pitches;
    SoundNameTable categories;
    std::vector<float> volumes;
    bool muted = false;
};

ToolkitState& State() {
    static ToolkitState state;
    return state;
}

float& Entry(SoundNameTable& table, std::vector<float>& values, std::string_view name,
             float initial) {
    const std::size_t index = table.Intern(name);
    if (index >= values.size()) {
        values.resize(index + 1, initial);
    }
    return values[index];
}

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
    state.muted = muted;
    state.backend->SetMuted(muted);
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

void Audio::Reset() {
    ToolkitState& state = State();
    state.sounds.Clear();
    state.pitches.clear();
    state.categories.Clear();
    state.volumes.clear();
    state.muted = false;
    SetBackend(nullptr);
}

}  // namespace audio
