/*
 * Keeps the mixer group switches in the order they registered and finds one by its group name,
 * with or without an error line when there is none.
 */
#include "game/audio/AudioMixerGroupSettingsManager.h"

#include "game/audio/AudioMixerGroupSettings.h"
#include "platform/engine/Log.h"

namespace Kestrow::Pelloran::Audio {

void AudioMixerGroupSettingsManager::AddMixerGroupSettings(AudioMixerGroupSettings& setting) {
    mixerSettingsItems.emplace_back(&setting);
}

AudioMixerGroupSettings* AudioMixerGroupSettingsManager::GetMixerGroupSettings(
    std::string_view name) const {
    AudioMixerGroupSettings* setting = Find(name);
    if (setting == nullptr) {
        engine::Log::Error("Mixer Group Settings '{}' does not exist!", name);
    }
    return setting;
}

AudioMixerGroupSettings* AudioMixerGroupSettingsManager::Find(std::string_view name) const {
    // Nothing here removes entries, so the reference to a destroyed switch stays in the list and
    // is skipped as null.
    for (const engine::Ref<AudioMixerGroupSettings>& item : mixerSettingsItems) {
        if (AudioMixerGroupSettings* setting = item.get();
            setting != nullptr && setting->mixerGroup == name) {
            return setting;
        }
    }
    return nullptr;
}

}  // namespace Kestrow::Pelloran::Audio
