#pragma once

#include <string_view>
#include <vector>

#include "framework/utility/Singleton.h"
#include "platform/engine/Ref.h"

namespace Kestrow::Pelloran::Audio {

class AudioMixerGroupSettings;

// Where the mixer group switches register, so that a menu finds the one of a group by name.
class AudioMixerGroupSettingsManager
    : public Framework::Utility::Singleton<AudioMixerGroupSettingsManager> {
  public:
    // Created on the first add; a destroyed switch counts as absent.
    std::vector<engine::Ref<AudioMixerGroupSettings>> mixerSettingsItems;

    void AddMixerGroupSettings(AudioMixerGroupSettings& setting);
    // The first registered switch of the group `name`, or null with an error line.
    AudioMixerGroupSettings* GetMixerGroupSettings(std::string_view name) const;
    // The same, for callers to whom a missing switch is no fault: null and no line.
    AudioMixerGroupSettings* Find(std::string_view name) const;
};

}  // namespace Kestrow::Pelloran::Audio
