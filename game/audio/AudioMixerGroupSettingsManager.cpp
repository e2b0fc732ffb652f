/*
 * Keeps a list of mixer group switches in the order they registered and finds one by comparing
 * group names in a linear search.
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
    for (const engine::Ref<AudioMixerGroupSettings>& item : mixerSettingsItems) {
        // Entries of destroyed switches stay in the list, so null must be ruled out before the
        // name is read.
        if (AudioMixerGroupSettings* setting = item.get();
            setting != nullptr && setting->mixerGroup == name) {
            return setting;
        }
    }
    engine::Log::Error("Mixer Group Settings '{}' does not exist!", name);
    return nullptr;
}

}  // namespace Kestrow::Pelloran::Audio
