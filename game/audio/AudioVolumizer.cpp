/*
 * Keeps a stored mute setting in step with the audio backend and fades the volume of named
 * categories. Start applies the stored setting, and later changes write the preference and the
 * backend together. Fades share one handle, so a new fade replaces the running one even when it is
 * for another category.
 */
#include "game/audio/AudioVolumizer.h"

#include <algorithm>

#include "platform/audio/Audio.h"
#include "platform/engine/store/Prefs.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/time/Waits.h"

namespace Kestrow::Pelloran::Audio {

void AudioVolumizer::Awake() {
    instance = this;
}

void AudioVolumizer::Start() {
    Mute(engine::Prefs::GetInt(kMuteKey, 0) == 1);
}

void AudioVolumizer::OnDestroy() {
    instance.ResetIf(this);
}

void AudioVolumizer::Mute(bool mute) {
    engine::Prefs::SetInt(kMuteKey, mute ? 1 : 0);
    audio::Audio::SetMuted(mute);
}

// The argument has the opposite sense to Mute's: true stores 0 and turns the sound on.
void AudioVolumizer::MuteAudio(bool mute) {
    engine::Prefs::SetInt(kMuteKey, mute ? 0 : 1);
    audio::Audio::SetMuted(!mute);
}

void AudioVolumizer::ToggleMute() {
    Mute(engine::Prefs::GetInt(kMuteKey, 0) != 1);
}

void AudioVolumizer::SetVolumeLow(std::string_view categoryName) {
    audio::Audio::SetCategoryVolume(categoryName, musicSoftVolume);
}

void AudioVolumizer::DecreaseVolume(std::string_view categoryName) {
    StartFade(categoryName, musicFullVolume, musicSoftVolume, musicFadeInTime);
}

void AudioVolumizer::IncreaseVolume(std::string_view categoryName) {
    StartFade(categoryName, musicSoftVolume, musicFullVolume, musicFadeOutTime);
}

void AudioVolumizer::StartFade(std::string_view categoryName, float from, float to,
                               float duration) {
    // Two fades of one volume would take turns setting it; the newer one wins.
    StopSequence(fade_);
    // The name is copied into a string because the sequence runs on after this call, when the
    // caller's view may no longer be valid.
    fade_ = StartSequence(Fade(std::string(categoryName), from, to, duration));
}

engine::Sequence AudioVolumizer::Fade(std::string category, float from, float to, float duration) {
    const engine::WaitForSeconds step(kFadeStep);
    float elapsed = 0.0F;
    // A duration of 0 or less skips the loop, so nothing is divided by zero and the target is set
    // at once.
    while (elapsed < duration) {
        elapsed += engine::Time::deltaTime();
        const float progress = std::min(elapsed / duration, 1.0F);
        audio::Audio::SetCategoryVolume(category, from + (to - from) * progress);
        co_await step;
    }
    audio::Audio::SetCategoryVolume(category, to);
}

}  // namespace Kestrow::Pelloran::Audio
