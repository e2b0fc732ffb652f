/*
 * Holds a fixed list of groups, each with its level in decibels and the gain worked out from it,
 * so that reading a gain needs no power function. SetFloat and Reset write both values and finish
 * in Changed, which raises the version and tells the listener.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace audio {
namespace {

// Order matters: a group's index is its position here, and Audio falls back to index 0 for an
// unknown group name.
constexpr std::string_view kGroupNames[] = {"Music", "SFX"};
constexpr std::string_view kParameterSuffix = "Volume";
constexpr float kDecibelsPerDecade = 20.0F;
constexpr float kDecibelBase = 10.0F;

}  // namespace

AudioMixer::AudioMixer() {
    for (const std::string_view name : kGroupNames) {
        groups_.push_back({std::string(name), std::string(name) + std::string(kParameterSuffix)});
    }
}

float AudioMixer::DecibelsToGain(float decibels) {
    // Written as a negated comparison so that NaN also gives silence.
    if (!(decibels > kSilentDecibels)) {
        return 0.0F;
    }
    // -20 dB gives 0.1, 0 dB gives 1, and 20 dB or more gives 10.
    return std::pow(kDecibelBase, std::min(decibels, kMaxDecibels) / kDecibelsPerDecade);
}

std::optional<std::size_t> AudioMixer::FindGroup(std::string_view name) const {
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        if (groups_[i].name == name) {
            return i;
        }
    }
    return std::nullopt;
}

std::vector<std::size_t> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        if (std::string_view(groups_[i].name).starts_with(subPath)) {
            found.push_back(i);
        }
    }
    return found;
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    for (Group& group : groups_) {
        if (group.parameter != name) {
            continue;
        }
        if (!std::isfinite(decibels)) {
            engine::Log::Warning("Audio mixer: level {} for '{}' is not a number; kept at {} dB",
                                 decibels, name, group.decibels);
            return false;
        }
        // A request for -100 dB is stored as -80, which GetFloat then reports and which has gain
        // 0.
        group.decibels = std::clamp(decibels, kSilentDecibels, kMaxDecibels);
        group.gain = DecibelsToGain(group.decibels);
        Changed();
        return true;
    }
    return false;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
    for (const Group& group : groups_) {
        if (group.parameter == name) {
            decibels = group.decibels;
            return true;
        }
    }
    return false;
}

// Sets all groups before the single notification, so the listener never sees a half-reset mixer.
void AudioMixer::Reset() {
    for (Group& group : groups_) {
        group.decibels = 0.0F;
        group.gain = 1.0F;
    }
    Changed();
}

void AudioMixer::Changed() {
    // Raised before the listener runs, so the listener already sees the new version.
    ++version_;
    if (listener_) {
        listener_();
    }
}

}  // namespace audio
