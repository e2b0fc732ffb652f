#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace audio {

// The mixer every channel and named sound goes through: a few groups ("Music", "SFX"), each
// with a level in decibels exposed as a float parameter named after it ("MusicVolume",
// "SFXVolume"). 0 dB passes sound unchanged; kSilentDecibels and below are silence; the gain
// of a level is 10^(dB / 20). Levels above kMaxDecibels are clamped there. Main thread only.
class AudioMixer {
  public:
    static constexpr float kSilentDecibels = -80.0F;
    static constexpr float kMaxDecibels = 20.0F;

    AudioMixer();

    // 10^(dB / 20); 0 at kSilentDecibels and below.
    static float DecibelsToGain(float decibels);

    std::size_t GroupCount() const noexcept { return groups_.size(); }
    const std::string& GroupName(std::size_t group) const { return groups_[group].name; }
    std::optional<std::size_t> FindGroup(std::string_view name) const;
    // Every group whose name starts with `subPath` ("" matches them all), in mixer order.
    std::vector<std::size_t> FindMatchingGroups(std::string_view subPath) const;
    float GroupGain(std::size_t group) const { return groups_[group].gain; }

    // False when no group exposes `name`, or `decibels` is not a number (logged).
    bool SetFloat(std::string_view name, float decibels);
    // False (and `decibels` untouched) when no group exposes `name`.
    bool GetFloat(std::string_view name, float& decibels) const;
    // Every level back to 0 dB.
    void Reset();
    // Called after every change of a level (the toolkit re-applies gains).
    void SetListener(std::function<void()> listener) { listener_ = std::move(listener); }

    // Goes up by one on every change of any level, so that whoever caches gains can tell.
    std::uint64_t version() const noexcept { return version_; }

  private:
    struct Group {
        std::string name;
        std::string parameter;
        float decibels = 0.0F;
        float gain = 1.0F;
    };

    void Changed();

    std::vector<Group> groups_;
    std::function<void()> listener_;
    std::uint64_t version_ = 0;
};

}  // namespace audio
