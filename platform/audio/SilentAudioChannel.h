#pragma once

#include "platform/audio/AudioChannel.h"

namespace audio {

// A channel that plays nothing but keeps its position as a playing voice would: it runs on
// the engine's unscaled clock (sound does not slow down with the game's time scale), at the
// channel's pitch, and stops at the clip's end unless it loops. Headless runs and tests use it.
class SilentAudioChannel : public AudioChannel {
  public:
    explicit SilentAudioChannel(std::size_t group) : AudioChannel(group) {}

    void Play() override;
    void Stop() override;
    bool isPlaying() const override;
    float time() const override;
    void SetTime(float seconds) override;

  protected:
    void ApplyClip() override {}
    void ApplyGain(float /*gain*/) override {}
    void ApplyPitch(float pitch) override;
    void ApplyLoop(bool /*loop*/) override;

  private:
    // Where the voice would be now, unwrapped: past the clip's length once it ran out.
    double Position() const;
    void Rebase();

    bool playing_ = false;
    double startClock_ = 0.0;   // unscaled seconds when the position was last fixed
    double startOffset_ = 0.0;  // clip seconds at that moment
    double pitchAtStart_ = 1.0;
};

}  // namespace audio
