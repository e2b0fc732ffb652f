#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "platform/audio/AudioChannel.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/math/RandomStream.h"
#include "platform/engine/time/SequenceHandle.h"

namespace Kestrow::Pelloran::Audio {

class AudioMixerGroupSettings;

// The music and effects controller: one music channel that loops without its intro, five
// effect channels with per-sound random variation, and the mute switches of both. Its sound
// operations are for designer wiring (an EventSubscriber, a button); no code calls them. One
// lives for the whole program: a second one destroys its own object at once.
class AudioControllerCustom : public engine::Component {
  public:
    static inline engine::Ref<AudioControllerCustom> instance;

    // Where the music goes back to at its end: the intro is heard once. Seconds.
    static constexpr float kMusicLoopStart = 1.084F;
    // The values of ScoreIndicator::IndicatorStat the indicator sounds tell apart.
    static constexpr int kIndicatorAverageScore = 1;
    static constexpr int kIndicatorPreviousScore = 2;
    static constexpr int kIndicatorTodaysBest = 3;

    static constexpr std::string_view musicMutedSaveKey = "musicMutedSaveKey";
    static constexpr std::string_view sfxMutedSaveKey = "sfxMutedSaveKey";
    static constexpr std::string_view kAudioEnabledKey = "audioEnabled";
    static constexpr std::string_view kMusicVolumeParameter = "MusicVolume";
    static constexpr std::string_view kMusicGroupName = "Music";
    static constexpr std::string_view kEffectsGroupName = "SFX";

    // Made in Awake on the installed audio backend; a designer may swap them.
    std::unique_ptr<audio::AudioChannel> musicSource;
    std::unique_ptr<audio::AudioChannel> sfxSource1;
    std::unique_ptr<audio::AudioChannel> sfxSource2;
    std::unique_ptr<audio::AudioChannel> sfxSource3;
    std::unique_ptr<audio::AudioChannel> sfxSource4;
    std::unique_ptr<audio::AudioChannel> sfxSource5;
    audio::AudioMixer* mixer = nullptr;  // the toolkit's mixer, which outlives every scene
    int musicGroup = -1;                 // index of the first mixer group matching "Music"
    float lowMusicLevel = -40.0F;        // dB
    float musicTransitionTime = 1.0F;    // seconds
    float lavaTransitionTime = 0.5F;
    float maxLevel = 0.0F;  // dB: the music level found at start
    float randomPitchMin = 0.9F;
    float randomPitchMax = 1.1F;
    bool musicMuted = false;
    bool sfxMuted = false;
    // Clips: the generated ones of the same names unless a designer set others.
    std::shared_ptr<const audio::AudioClip> music;
    std::shared_ptr<const audio::AudioClip> characterLand1;
    std::shared_ptr<const audio::AudioClip> characterLand2;
    std::shared_ptr<const audio::AudioClip> characterDeath;
    std::shared_ptr<const audio::AudioClip> characterJump;
    std::shared_ptr<const audio::AudioClip> scoreIndicatorAveragePrevious;
    std::shared_ptr<const audio::AudioClip> scoreIndicatorHighscore;
    std::shared_ptr<const audio::AudioClip> scoreIndicatorTodaysBest;
    std::shared_ptr<const audio::AudioClip> perfectJump;
    std::shared_ptr<const audio::AudioClip> currencyGet;
    float perfectPitchIncrease = 0.05F;
    float perfectPitchMax = 2.0F;
    float CharacterLandSound2Chance = 0.25F;
    float CharacterLandPitchMin = 0.8F;
    float CharacterLandPitchMax = 1.0F;
    float CharacterLandVolumeMin = 0.8F;
    float CharacterLandVolumeMax = 1.0F;
    float CharacterJumpPitchMin = 0.8F;
    float CharacterJumpPitchMax = 1.0F;
    float CharacterJumpVolumeMin = 0.8F;
    float CharacterJumpVolumeMax = 1.0F;
    int lastLanding = -1;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void MuteMusic(bool mute);
    void MuteSFX(bool mute);
    bool MusicIsMute() const { return musicMuted; }
    bool SFXIsMute() const { return sfxMuted; }

    void PlayClipGroup1(std::shared_ptr<const audio::AudioClip> clip);
    void PlayClipGroup2(std::shared_ptr<const audio::AudioClip> clip);
    void PlayClipGroup3(std::shared_ptr<const audio::AudioClip> clip);
    void PlayClipGroup4(std::shared_ptr<const audio::AudioClip> clip);
    void PlayClipGroup5(std::shared_ptr<const audio::AudioClip> clip);

    void SoundLand();
    void SoundDeath();
    void SoundJump();
    // `stat` is a ScoreIndicator::IndicatorStat value.
    void SoundIndicator(int stat);
    void SoundPerfect();
    void SoundCoin();
    // Slides the music level from `from` to `to` dB over musicTransitionTime. With a music
    // switch the slide only trims the level the switch sets (a switched-off music stays
    // silent); without one it writes the mixer's "MusicVolume" itself.
    void SlideVolume(float from, float to);
    // The music level the slides ask for, in dB (maxLevel is full).
    void SetMusicLevel(float decibels);

    void SoundMenu() {}
    void StartGame() {}
    void EndGame() {}
    void Save() {}

    // min(perfectPitchMax, 1 + perfectPitchIncrease x (perfectJumpTotal - 2)).
    float PerfectPitch(int perfectJumpTotal) const;
    // The random stream of the variations (tests make it repeatable).
    engine::RandomStream& random() { return random_; }

  private:
    static constexpr std::size_t kEffectChannels = 5;

    // The music group's switch, when the scene has one.
    static AudioMixerGroupSettings* MusicSwitch();
    void CreateMissingChannels();
    void LoadMissingClips();
    void LoadData();
    std::array<audio::AudioChannel*, kEffectChannels> EffectChannels() const;
    static void PlayOn(audio::AudioChannel* channel,
                       const std::shared_ptr<const audio::AudioClip>& clip);
    engine::Sequence Slide(float from, float to);

    bool registered_ = false;
    engine::RandomStream random_;
    engine::SequenceHandle slide_;
};

}  // namespace Kestrow::Pelloran::Audio
