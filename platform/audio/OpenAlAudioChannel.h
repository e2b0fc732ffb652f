#pragma once

#include <memory>

#include "platform/audio/AudioChannel.h"
#include "platform/audio/OpenAlDevice.h"

namespace audio {

// A channel on its own OpenAL source, outside the pool of the named sounds.
class OpenAlAudioChannel : public AudioChannel {
  public:
    OpenAlAudioChannel(std::shared_ptr<OpenAlDevice> device, std::size_t group);
    ~OpenAlAudioChannel() override;

    void Play() override;
    void Stop() override;
    bool isPlaying() const override;
    float time() const override;
    void SetTime(float seconds) override;

  protected:
    void ApplyClip() override;
    void ApplyGain(float gain) override;
    void ApplyPitch(float pitch) override;
    void ApplyLoop(bool loop) override;

  private:
    std::shared_ptr<OpenAlDevice> device_;
    unsigned int source_ = 0;
    float pendingTime_ = 0.0F;  // where the next Play starts
};

}  // namespace audio
