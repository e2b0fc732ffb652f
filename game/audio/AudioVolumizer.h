#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/time/SequenceHandle.h"

namespace Kestrow::Pelloran::Audio {

// The global mute (the main menu's sound toggle), kept in the preference "PPMuteAudio"
// (1 = muted), and the soft and full levels of a toolkit category with fades between them.
class AudioVolumizer : public engine::Component {
  public:
    static inline engine::Ref<AudioVolumizer> instance;
    static constexpr std::string_view kMuteKey = "PPMuteAudio";
    // Seconds between two steps of a fade.
    static constexpr float kFadeStep = 0.01F;

    float musicFadeInTime = 0.5F;   // seconds
    float musicFadeOutTime = 0.5F;  // seconds
    float musicSoftVolume = 0.4F;
    float musicFullVolume = 1.0F;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Mute(bool mute);
    // The opposite sense: true means sound on.
    void MuteAudio(bool mute);
    void ToggleMute();
    void SetVolumeLow(std::string_view categoryName);
    void DecreaseVolume(std::string_view categoryName);
    void IncreaseVolume(std::string_view categoryName);

  private:
    void StartFade(std::string_view categoryName, float from, float to, float duration);
    engine::Sequence Fade(std::string category, float from, float to, float duration);

    engine::SequenceHandle fade_;
};

}  // namespace Kestrow::Pelloran::Audio
