/*
 * Plays nothing and notes each request so that it can be read back. Names are interned to indexes,
 * which address the play counts and stand in for names in two bounded rings, one of plays and one
 * of stops. Played and Stopped unroll those rings oldest first, while the counts go on past what
 * the rings still hold.
 */
#include "platform/audio/RecordingAudioBackend.h"

#include "platform/engine/time/Time.h"

namespace audio {
namespace {

// Appends to a ring of `capacity` whose oldest element is at `start`.
template <typename T>
void PushRing(std::vector<T>& ring, std::size_t& start, std::size_t capacity, const T& value) {
    // With capacity 3 holding a, b, c and start 0, pushing d overwrites a and moves start to 1, so
    // reading from there gives b, c, d.
    if (ring.size() < capacity) {
        ring.push_back(value);
        return;
    }
    ring[start] = value;
    start = (start + 1) % capacity;
}

}  // namespace

RecordingAudioBackend::RecordingAudioBackend() {
    history_.reserve(kHistoryCapacity);
    stops_.reserve(kHistoryCapacity);
}

// Grows the counts to cover the index; a name that was only stopped gets a count of 0.
std::size_t RecordingAudioBackend::Slot(std::size_t name) {
    if (name >= playCounts_.size()) {
        playCounts_.resize(name + 1, 0);
    }
    return name;
}

void RecordingAudioBackend::Play(const PlayRequest& request) {
    const std::size_t name = Slot(names_.Intern(request.name));
    ++playCounts_[name];
    ++totalPlayed_;
    const PlayRecord record{name, request.pitch, engine::Time::time(), engine::Time::frameCount(),
                            muted_};
    PushRing(history_, historyStart_, kHistoryCapacity, record);
}

void RecordingAudioBackend::Stop(std::string_view name) {
    const std::size_t index = Slot(names_.Intern(name));
    PushRing(stops_, stopsStart_, kHistoryCapacity, index);
}

// Nothing to keep: each PlayRequest brings its own pitch.
void RecordingAudioBackend::SetPitch(std::string_view /*name*/, float /*pitch*/) {}

void RecordingAudioBackend::SetMuted(bool muted) {
    muted_ = muted;
}

void RecordingAudioBackend::SetCategoryVolume(std::string_view category, float volume) {
    const std::size_t index = categories_.Intern(category);
    if (index >= categoryVolumes_.size()) {
        categoryVolumes_.resize(index + 1, 1.0F);
    }
    categoryVolumes_[index] = volume;
}

std::vector<PlayedSound> RecordingAudioBackend::Played() const {
    std::vector<PlayedSound> played;
    played.reserve(history_.size());
    for (std::size_t i = 0; i < history_.size(); ++i) {
        // Wrapping by size works in both states: start stays 0 until the ring is full, and then
        // size equals capacity.
        const PlayRecord& record = history_[(historyStart_ + i) % history_.size()];
        played.push_back(
            {names_.Name(record.name), record.pitch, record.time, record.frame, record.muted});
    }
    return played;
}

std::vector<std::string> RecordingAudioBackend::Stopped() const {
    std::vector<std::string> stopped;
    stopped.reserve(stops_.size());
    for (std::size_t i = 0; i < stops_.size(); ++i) {
        stopped.push_back(names_.Name(stops_[(stopsStart_ + i) % stops_.size()]));
    }
    return stopped;
}

std::uint64_t RecordingAudioBackend::CountOf(std::string_view name) const {
    // Find rather than Intern, so asking about a name does not add it.
    const auto index = names_.Find(name);
    return index && *index < playCounts_.size() ? playCounts_[*index] : 0;
}

float RecordingAudioBackend::CategoryVolume(std::string_view category) const {
    const auto index = categories_.Find(category);
    return index && *index < categoryVolumes_.size() ? categoryVolumes_[*index] : 1.0F;
}

// Interned names, mute and category volumes survive. Both starts must return to 0, because
// PushRing appends again from an empty ring.
void RecordingAudioBackend::Clear() {
    history_.clear();
    historyStart_ = 0;
    stops_.clear();
    stopsStart_ = 0;
    totalPlayed_ = 0;
    for (std::uint64_t& count : playCounts_) {
        count = 0;
    }
}

}  // namespace audio
