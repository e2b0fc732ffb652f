#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/time/SequenceHandle.h"

namespace Kestrow::Pelloran::Audio {

// The on/off switch of one mixer group (the settings menu's music and effects toggles). The
// choice is kept in the save file under "is" + group + "On"; switching fades the group's
// level between its recorded level and silence. All groups' fades share the tag
// "VolumeFade": starting one stops whichever is running, wherever it had got to.
class AudioMixerGroupSettings : public engine::Component {
  public:
    static constexpr std::string_view kFadeTag = "VolumeFade";
    // Seconds between two steps of a fade.
    static constexpr float kFadeStep = 0.01F;

    std::string mixerGroup;             // designer-set: "Music" or "SFX"
    int valueVolumeOn = 0;              // dB, read from the mixer at creation
    int valueVolumeOff = -80;           // dB
    float fadeTransitionLength = 0.5F;  // seconds
    bool isOn = true;

    // Reads the saved switch and the mixer's level, applies the level, registers with the
    // manager. A component added before its group is set runs this when it is set (Setup).
    void Awake() override;
    void Setup(std::string group);

    void ValueChanged(bool newValue);

    // "is" + group + "On".
    std::string SaveKey() const;
    // group + "Volume": the mixer parameter of the group's level.
    std::string Parameter() const;

  private:
    void ApplyLevel(int level) const;
    engine::Sequence Fade(int from, int to);

    bool set_ = false;
    // The running fade of the shared tag, whichever group started it.
    static inline engine::SequenceHandle runningFade_;
};

}  // namespace Kestrow::Pelloran::Audio
