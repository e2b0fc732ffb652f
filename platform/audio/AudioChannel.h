#pragma once

#include <cstddef>
#include <memory>

#include "platform/audio/AudioClip.h"

namespace audio {

// One voice the game drives itself (the music and the effect channels of the game's audio
// controller): a clip, a volume, a pitch, play and stop, the play position, routed through one
// mixer group. What reaches the speakers is volume x the group's gain, or nothing while the
// channel or all sound is muted; a muted channel keeps playing. Channels are made by
// Audio::CreateChannel for the backend installed then. Main thread only.
class AudioChannel {
  public:
    virtual ~AudioChannel();
    AudioChannel(const AudioChannel&) = delete;
    AudioChannel& operator=(const AudioChannel&) = delete;

    // Stops the channel; null leaves it without a clip (Play then does nothing).
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& clip() const noexcept { return clip_; }
    // Seconds of the clip at pitch 1; 0 without one.
    float clipLength() const noexcept;

    // 0..1; outside that it is clamped.
    void SetVolume(float volume);
    float volume() const noexcept { return volume_; }
    // A positive number; anything else is refused with a warning.
    void SetPitch(float pitch);
    float pitch() const noexcept { return pitch_; }
    void SetMute(bool mute);
    bool mute() const noexcept { return mute_; }
    void SetLoop(bool loop);
    bool loop() const noexcept { return loop_; }

    // From the start, or from the position set while it was not playing.
    virtual void Play() = 0;
    virtual void Stop() = 0;
    // False once a clip that does not loop has played to its end.
    virtual bool isPlaying() const = 0;
    // Seconds into the clip.
    virtual float time() const = 0;
    // Clamped to the clip; while not playing, where the next Play starts.
    virtual void SetTime(float seconds) = 0;

    std::size_t group() const noexcept { return group_; }
    // What the voice is played at now: volume x group gain, 0 while muted.
    float EffectiveGain() const;
    // Re-applies the gain after the mixer or the global mute changed.
    void RefreshGain();

  protected:
    explicit AudioChannel(std::size_t group);

    virtual void ApplyClip() = 0;
    virtual void ApplyGain(float gain) = 0;
    virtual void ApplyPitch(float pitch) = 0;
    virtual void ApplyLoop(bool loop) = 0;

  private:
    std::shared_ptr<const AudioClip> clip_;
    std::size_t group_ = 0;
    float volume_ = 1.0F;
    float pitch_ = 1.0F;
    bool mute_ = false;
    bool loop_ = false;
};

}  // namespace audio
