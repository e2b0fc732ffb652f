#include "game/audio/AudioMixerGroupSettings.h"

#include <algorithm>
#include <cmath>

#include "framework/saving/SaveManager.h"
#include "game/audio/AudioMixerGroupSettingsManager.h"
#include "platform/audio/Audio.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/time/Waits.h"

namespace Kestrow::Pelloran::Audio {

using Framework::Saving::SaveManager;

// With no group named yet there is no save key or parameter to use, so the work waits for a later
// Setup call.
void AudioMixerGroupSettings::Awake() {
    if (!mixerGroup.empty()) {
        Setup(mixerGroup);
    }
}

void AudioMixerGroupSettings::Setup(std::string group) {
    mixerGroup = std::move(group);
    const std::string key = SaveKey();
    if (SaveManager::Exists(key)) {
        isOn = SaveManager::Load<bool>(key);
    } else {
        SaveManager::Save(isOn, key);
    }
    // A switch of a new scene finds the mixer where the live switch of its group (which
    // survives scene changes) left it, trim included: it takes that switch's on level and
    // trim instead, so that both write the same level.
    AudioMixerGroupSettingsManager& manager = AudioMixerGroupSettingsManager::Instance();
    const AudioMixerGroupSettings* live = manager.Find(mixerGroup);
    if (live != nullptr && live != this) {
        valueVolumeOn = live->valueVolumeOn;
        trim_ = live->trim_;
    } else {
        float level = 0.0F;
        audio::Audio::Mixer().GetFloat(Parameter(), level);
        valueVolumeOn = static_cast<int>(std::lround(level));
    }
    ApplyLevel(isOn ? valueVolumeOn : valueVolumeOff);
    if (!set_) {
        set_ = true;
        manager.AddMixerGroupSettings(*this);
    }
}

std::string AudioMixerGroupSettings::SaveKey() const {
    return "is" + mixerGroup + "On";
}

std::string AudioMixerGroupSettings::Parameter() const {
    return mixerGroup + "Volume";
}

void AudioMixerGroupSettings::ApplyLevel(int level) {
    level_ = level;
    Write();
}

void AudioMixerGroupSettings::SetTrim(float decibels) {
    trim_ = decibels;
    Write();
}

// Adding decibels multiplies gains, so a fade of the switch and a trim compose; at the off
// level the switch holds silence on its own, exactly.
void AudioMixerGroupSettings::Write() const {
    const auto off = static_cast<float>(valueVolumeOff);
    const float level =
        level_ <= valueVolumeOff ? off : std::max(off, static_cast<float>(level_) + trim_);
    audio::Audio::Mixer().SetFloat(Parameter(), level);
}

void AudioMixerGroupSettings::ValueChanged(bool newValue) {
    isOn = newValue;
    SaveManager::Save(isOn, SaveKey());
    // The fade starts from the opposite end level, not from where an interrupted fade had got to.
    const int from = isOn ? valueVolumeOff : valueVolumeOn;
    const int to = isOn ? valueVolumeOn : valueVolumeOff;
    runningFade_.Stop();
    runningFade_ = StartSequence(Fade(from, to));
}

engine::Sequence AudioMixerGroupSettings::Fade(int from, int to) {
    const engine::WaitForSeconds step(kFadeStep);
    const int low = std::min(valueVolumeOff, valueVolumeOn);
    const int high = std::max(valueVolumeOff, valueVolumeOn);
    float elapsed = 0.0F;
    while (true) {
        elapsed += engine::Time::deltaTime();
        // A length of zero or less counts as complete, so the first step jumps to the target and
        // the sequence ends.
        const float progress =
            fadeTransitionLength > 0.0F ? std::min(elapsed / fadeTransitionLength, 1.0F) : 1.0F;
        // Fading from -80 to 0 over 0.5 seconds, 0.125 seconds elapsed gives progress 0.25 and a
        // level of -60.
        const auto level =
            static_cast<int>(static_cast<float>(from) + static_cast<float>(to - from) * progress);
        ApplyLevel(std::clamp(level, low, high));
        if (elapsed >= fadeTransitionLength) {
            co_return;
        }
        co_await step;
    }
}

}  // namespace Kestrow::Pelloran::Audio
