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
//
// The switch is the one writer of its group's level. Whoever else moves that level (the
// music settling under the menu and coming up for a run) sets a trim, in dB below the
// switch's on level, which the switch adds to its own: a switched-off group stays silent
// whatever the trim, and switching it on again lands on the trimmed level of the moment.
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

    // dB added to the switch's level (0: the on level itself; negative: quieter).
    void SetTrim(float decibels);
    float trim() const { return trim_; }
    // The level the switch itself stands at now (dB), before the trim.
    int switchLevel() const { return level_; }

    // "is" + group + "On".
    std::string SaveKey() const;
    // group + "Volume": the mixer parameter of the group's level.
    std::string Parameter() const;

  private:
    void ApplyLevel(int level);
    engine::Sequence Fade(int from, int to);

    void Write() const;

    bool set_ = false;
    int level_ = 0;
    float trim_ = 0.0F;
    // The running fade of the shared tag, whichever group started it.
    static inline engine::SequenceHandle runningFade_;
};

}  // namespace Kestrow::Pelloran::Audio
