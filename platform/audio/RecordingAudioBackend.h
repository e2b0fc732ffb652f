#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/SoundNameTable.h"

namespace audio {

// One sound the game started, as the silent backend saw it.
struct PlayedSound {
    std::string name;
    float pitch = 1.0F;
    float time = 0.0F;  // scaled game seconds (Time::time) when it started
    int frame = 0;
    bool muted = false;  // all sound was muted when it started
};

// The silent backend: plays nothing and remembers what it was asked. It keeps the last
// kHistoryCapacity plays (a headless session plays millions) and a count of every play per
// name; recording a play does not allocate once the name has been seen.
class RecordingAudioBackend : public AudioBackend {
  public:
    static constexpr std::size_t kHistoryCapacity = 4096;

    RecordingAudioBackend();

    void Play(const PlayRequest& request) override;
    void Stop(std::string_view name) override;
    void SetPitch(std::string_view name, float pitch) override;
    void SetMuted(bool muted) override;
    void SetCategoryVolume(std::string_view category, float volume) override;

    // Oldest first; at most kHistoryCapacity.
    std::vector<PlayedSound> Played() const;
    // Oldest first; at most kHistoryCapacity.
    std::vector<std::string> Stopped() const;
    std::uint64_t CountOf(std::string_view name) const;
    std::uint64_t TotalPlayed() const { return totalPlayed_; }
    bool muted() const { return muted_; }
    // The last volume the category was given; 1 when it never was.
    float CategoryVolume(std::string_view category) const;
    void Clear();

  private:
    struct PlayRecord {
        std::size_t name = 0;
        float pitch = 1.0F;
        float time = 0.0F;
        int frame = 0;
        bool muted = false;
    };

    std::size_t Slot(std::size_t name);

    SoundNameTable names_;
    std::vector<std::uint64_t> playCounts_;
    std::vector<PlayRecord> history_;  // ring of kHistoryCapacity
    std::size_t historyStart_ = 0;
    std::vector<std::size_t> stops_;  // ring of kHistoryCapacity
    std::size_t stopsStart_ = 0;
    std::uint64_t totalPlayed_ = 0;
    bool muted_ = false;
    SoundNameTable categories_;
    std::vector<float> categoryVolumes_;
};

}  // namespace audio
