/*
 * Runs the game's music and effects on one music channel and five effect channels. Start claims
 * the shared instance, finds the full music level, drops the music to its low level, fills in
 * missing channels and clips, applies the stored mute and starts the music; Update then keeps it
 * looping. The sound methods set volume and pitch on a fixed channel and hand the clip to PlayOn.
 * Music level changes pass through SetMusicLevel, which writes to the mixer itself only when there
 * is no music switch.
 */
#include "game/audio/AudioControllerCustom.h"

#include <algorithm>
#include <utility>

#include "game/audio/AudioMixerGroupSettings.h"
#include "game/audio/AudioMixerGroupSettingsManager.h"
#include "game/gameplay/Player.h"
#include "platform/audio/Audio.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/engine/store/Prefs.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/time/Waits.h"

namespace Kestrow::Pelloran::Audio {
namespace {

// The streak count at which the chime is at its recorded pitch: the first perfect landing of a
// streak is the second landing at the same angle.
constexpr int kPerfectStreakAtPitchOne = 2;

// A clip that is already set is kept, so only empty slots are filled by name.
void LoadIfMissing(std::shared_ptr<const audio::AudioClip>& clip, std::string_view name) {
    if (!clip) {
        clip = audio::Audio::LoadClip(name);
    }
}

}  // namespace

void AudioControllerCustom::Awake() {
    mixer = &audio::Audio::Mixer();
}

void AudioControllerCustom::Start() {
    // A second controller leaves before registered_ is set, so its OnDestroy does not touch the
    // instance that the first one holds.
    if (instance && instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    const std::vector<std::size_t> groups = mixer->FindMatchingGroups(kMusicGroupName);
    musicGroup = groups.empty() ? -1 : static_cast<int>(groups.front());
    // With a music switch, the mixer may already hold its off level: the full level of the
    // music is the switch's on level, and the switch writes what the slides ask for.
    if (const AudioMixerGroupSettings* musicSwitch = MusicSwitch()) {
        maxLevel = static_cast<float>(musicSwitch->valueVolumeOn);
    } else {
        mixer->GetFloat(kMusicVolumeParameter, maxLevel);
    }
    // maxLevel must be known by now, because with a switch the trim is worked out from it: a full
    // level of 0 dB and a low level of -40 dB give a trim of -40.
    SetMusicLevel(lowMusicLevel);

    instance = this;
    registered_ = true;
    if (gameObject().parent() == nullptr) {
        engine::DontDestroyOnLoad(gameObject());
    }
    // The order matters: LoadData can only mute channels that exist, and the music clip must be
    // loaded before it is given to the channel.
    CreateMissingChannels();
    LoadMissingClips();
    LoadData();
    if (musicSource && !musicSource->clip()) {
        musicSource->SetClip(music);
    }
    if (musicSource) {
        musicSource->Play();
    }
}

void AudioControllerCustom::OnDestroy() {
    if (registered_) {
        instance.ResetIf(this);
    }
}

void AudioControllerCustom::CreateMissingChannels() {
    if (!musicSource) {
        musicSource = audio::Audio::CreateChannel(kMusicGroupName);
    }
    // The loop goes over the addresses of the members, since the owning pointers cannot be copied
    // and the new channel has to land in the member itself.
    for (auto* channel : {&sfxSource1, &sfxSource2, &sfxSource3, &sfxSource4, &sfxSource5}) {
        if (!*channel) {
            *channel = audio::Audio::CreateChannel(kEffectsGroupName);
        }
    }
}

void AudioControllerCustom::LoadMissingClips() {
    LoadIfMissing(music, "music");
    LoadIfMissing(characterLand1, "characterLand1");
    LoadIfMissing(characterLand2, "characterLand2");
    LoadIfMissing(characterDeath, "characterDeath");
    LoadIfMissing(characterJump, "characterJump");
    LoadIfMissing(scoreIndicatorAveragePrevious, "scoreIndicatorAveragePrevious");
    LoadIfMissing(scoreIndicatorHighscore, "scoreIndicatorHighscore");
    LoadIfMissing(scoreIndicatorTodaysBest, "scoreIndicatorTodaysBest");
    LoadIfMissing(perfectJump, "perfectJump");
    LoadIfMissing(currencyGet, "currencyGet");
}

// One stored setting covers both music and effects: 0 mutes the two together, and a missing key
// reads as 1, which leaves flags and channels as they are.
void AudioControllerCustom::LoadData() {
    if (engine::Prefs::GetInt(kAudioEnabledKey, 1) != 0) {
        return;
    }
    musicMuted = true;
    sfxMuted = true;
    if (musicSource) {
        musicSource->SetMute(true);
    }
    for (audio::AudioChannel* channel : EffectChannels()) {
        if (channel != nullptr) {
            channel->SetMute(true);
        }
    }
}

// The pointers are borrowed from the members and may be null, so callers check each one.
std::array<audio::AudioChannel*, AudioControllerCustom::kEffectChannels>
AudioControllerCustom::EffectChannels() const {
    return {sfxSource1.get(), sfxSource2.get(), sfxSource3.get(), sfxSource4.get(),
            sfxSource5.get()};
}

void AudioControllerCustom::Update() {
    if (!musicSource || !musicSource->clip()) {
        return;
    }
    // A channel that has stopped for whatever reason is restarted too, so stopping the music from
    // outside lasts only until the next Update.
    if (musicSource->time() >= musicSource->clipLength() || !musicSource->isPlaying()) {
        musicSource->SetTime(kMusicLoopStart);
        musicSource->Play();
    }
}

void AudioControllerCustom::MuteMusic(bool mute) {
    musicMuted = mute;
    if (musicSource) {
        musicSource->SetMute(mute);
    }
}

void AudioControllerCustom::MuteSFX(bool mute) {
    sfxMuted = mute;
    for (audio::AudioChannel* channel : EffectChannels()) {
        if (channel != nullptr) {
            channel->SetMute(mute);
        }
    }
    // The key stores "enabled", the opposite of the argument: muting writes 0.
    engine::Prefs::SetInt(kAudioEnabledKey, sfxMuted ? 0 : 1);
}

// Volume and pitch stay as the channel last had them, so a clip sent through PlayClipGroup2 after
// a jump plays with that jump's random values.
void AudioControllerCustom::PlayOn(audio::AudioChannel* channel,
                                   const std::shared_ptr<const audio::AudioClip>& clip) {
    if (channel == nullptr) {
        return;
    }
    channel->SetClip(clip);
    channel->Play();
}

void AudioControllerCustom::PlayClipGroup1(std::shared_ptr<const audio::AudioClip> clip) {
    PlayOn(sfxSource1.get(), clip);
}
void AudioControllerCustom::PlayClipGroup2(std::shared_ptr<const audio::AudioClip> clip) {
    PlayOn(sfxSource2.get(), clip);
}
void AudioControllerCustom::PlayClipGroup3(std::shared_ptr<const audio::AudioClip> clip) {
    PlayOn(sfxSource3.get(), clip);
}
void AudioControllerCustom::PlayClipGroup4(std::shared_ptr<const audio::AudioClip> clip) {
    PlayOn(sfxSource4.get(), clip);
}
void AudioControllerCustom::PlayClipGroup5(std::shared_ptr<const audio::AudioClip> clip) {
    PlayOn(sfxSource5.get(), clip);
}

void AudioControllerCustom::SoundLand() {
    if (!sfxSource3) {
        return;
    }
    sfxSource3->SetVolume(random_.Range(CharacterLandVolumeMin, CharacterLandVolumeMax));
    sfxSource3->SetPitch(random_.Range(CharacterLandPitchMin, CharacterLandPitchMax));
    // Each landing draws volume, pitch and then this pick from the stream; changing the order
    // changes what a repeatable stream produces. With a chance of 0.25, a draw of 0.2 picks
    // characterLand2 and 0.6 picks characterLand1.
    const float r = random_.Range(0.0F, 1.0F);
    PlayOn(sfxSource3.get(), r <= CharacterLandSound2Chance ? characterLand2 : characterLand1);
}

void AudioControllerCustom::SoundJump() {
    if (!sfxSource2) {
        return;
    }
    sfxSource2->SetPitch(random_.Range(CharacterJumpPitchMin, CharacterJumpPitchMax));
    sfxSource2->SetVolume(random_.Range(CharacterJumpVolumeMin, CharacterJumpVolumeMax));
    PlayOn(sfxSource2.get(), characterJump);
}

void AudioControllerCustom::SoundDeath() {
    if (!sfxSource2) {
        return;
    }
    // The jump sound leaves random values on this same channel, so both are put back to 1 first.
    sfxSource2->SetVolume(1.0F);
    sfxSource2->SetPitch(1.0F);
    PlayOn(sfxSource2.get(), characterDeath);
}

void AudioControllerCustom::SoundIndicator(int stat) {
    if (!sfxSource1) {
        return;
    }
    sfxSource1->SetVolume(1.0F);
    sfxSource1->SetPitch(1.0F);
    switch (stat) {
        case kIndicatorAverageScore:
        case kIndicatorPreviousScore:
            PlayOn(sfxSource1.get(), scoreIndicatorAveragePrevious);
            break;
        case kIndicatorTodaysBest:
            PlayOn(sfxSource1.get(), scoreIndicatorTodaysBest);
            break;
        // Any value without a case of its own gets the highscore sound.
        default:
            PlayOn(sfxSource1.get(), scoreIndicatorHighscore);
            break;
    }
}

// With the default increase of 0.05 and maximum of 2, a total of 2 gives 1.0, 5 gives 1.15, and 22
// or more stays at 2.0. There is no lower bound: a total of 0 gives 0.9.
float AudioControllerCustom::PerfectPitch(int perfectJumpTotal) const {
    return std::min(perfectPitchMax,
                    1.0F + perfectPitchIncrease *
                               static_cast<float>(perfectJumpTotal - kPerfectStreakAtPitchOne));
}

void AudioControllerCustom::SoundPerfect() {
    if (!sfxSource4) {
        return;
    }
    const Gameplay::Player* player = Gameplay::Player::Instance.get();
    sfxSource4->SetVolume(1.0F);
    sfxSource4->SetPitch(
        PerfectPitch(player != nullptr ? player->PerfectJumpTotal : kPerfectStreakAtPitchOne));
    PlayOn(sfxSource4.get(), perfectJump);
}

void AudioControllerCustom::SoundCoin() {
    if (!sfxSource5) {
        return;
    }
    sfxSource5->SetVolume(1.0F);
    sfxSource5->SetPitch(1.0F);
    PlayOn(sfxSource5.get(), currencyGet);
}

// Looked up afresh on each call, so a switch that registers later or is destroyed is noticed. Find
// is used because a scene without a switch is normal and should log no error.
AudioMixerGroupSettings* AudioControllerCustom::MusicSwitch() {
    if (!AudioMixerGroupSettingsManager::InstanceExists()) {
        return nullptr;
    }
    return AudioMixerGroupSettingsManager::Instance().Find(kMusicGroupName);
}

void AudioControllerCustom::SetMusicLevel(float decibels) {
    if (AudioMixerGroupSettings* musicSwitch = MusicSwitch()) {
        // The trim is relative to the full level: with maxLevel at -5, asking for -40 sets a trim
        // of -35, which the switch adds to its own level.
        musicSwitch->SetTrim(decibels - maxLevel);
    } else if (mixer != nullptr) {
        mixer->SetFloat(kMusicVolumeParameter, decibels);
    }
}

void AudioControllerCustom::SlideVolume(float from, float to) {
    // Two slides at once would overwrite each other's level every frame, so the running one is
    // stopped first.
    StopSequence(slide_);
    slide_ = StartSequence(Slide(from, to));
}

engine::Sequence AudioControllerCustom::Slide(float from, float to) {
    float t = 0.0F;
    while (true) {
        t += engine::Time::deltaTime();
        // Testing the end before dividing means a transition time of 0 goes straight to the
        // target, and the last write is exactly `to`. A slide from 0 to -40 over 1 second stands
        // at -10 when t is 0.25.
        if (t >= musicTransitionTime) {
            SetMusicLevel(to);
            co_return;
        }
        SetMusicLevel(from + (to - from) * t / musicTransitionTime);
        co_await engine::NextFrame();
    }
}

}  // namespace Kestrow::Pelloran::Audio
