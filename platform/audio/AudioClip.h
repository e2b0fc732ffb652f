#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace audio {

class AudioClip;

// A clip or why there is none; `error` names the file and what is wrong with it.
struct ClipResult {
    std::shared_ptr<const AudioClip> clip;
    std::string error;

    bool ok() const { return clip != nullptr; }
};

// Decoded sound: interleaved 16-bit PCM at its own sample rate, mono or stereo. Immutable once
// made, so a clip is shared read-only between whoever plays it.
class AudioClip {
  public:
    static constexpr int kMaxChannels = 2;

    // Reads a RIFF/WAVE file of 16-bit PCM, mono or stereo. Any other encoding, a truncated
    // chunk or an empty data chunk is refused with the reason.
    static ClipResult LoadWav(const std::filesystem::path& file);
    // The same on bytes already in memory; `origin` is what error messages call them.
    static ClipResult ParseWav(std::span<const std::uint8_t> bytes, std::string_view origin);
    // A clip made in code (tests, generated tones). Null when the shape is impossible.
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, int sampleRate,
                                                        int channels,
                                                        std::vector<std::int16_t> samples);

    const std::string& name() const noexcept { return name_; }
    int sampleRate() const noexcept { return sampleRate_; }
    int channels() const noexcept { return channels_; }
    std::span<const std::int16_t> samples() const noexcept { return samples_; }
    // Sample frames (one sample per channel each).
    std::size_t frames() const noexcept;
    // Seconds at pitch 1.
    float length() const noexcept;

  private:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
        : name_(std::move(name)),
          sampleRate_(sampleRate),
          channels_(channels),
          samples_(std::move(samples)) {}

    std::string name_;
    int sampleRate_ = 0;
    int channels_ = 0;
    std::vector<std::int16_t> samples_;
};

}  // namespace audio
