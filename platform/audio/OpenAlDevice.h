#pragma once

#include <memory>
#include <span>
#include <string>
#include <unordered_map>

#include <AL/alc.h>

#include "platform/audio/AudioClip.h"

namespace audio {

class OpenAlDevice;

struct DeviceResult {
    std::shared_ptr<OpenAlDevice> device;
    std::string error;
};

// An OpenAL Soft device with its one context, and the buffers uploaded to it. Either the
// system's default output, or a loopback device that renders only when asked (tests measure
// what it renders). Shared by the backend and every channel made on it, so that it closes after
// the last of them. Main thread only.
class OpenAlDevice {
  public:
    static constexpr int kLoopbackChannels = 2;

    static DeviceResult OpenDefault();
    // Stereo float output at `sampleRate`, no HRTF: what is rendered is what was mixed.
    static DeviceResult OpenLoopback(int sampleRate);

    ~OpenAlDevice();
    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;

    // Makes this device's context the current one (a cheap check when it already is).
    void MakeCurrent() const;
    bool isLoopback() const noexcept { return loopback_; }
    int sampleRate() const noexcept { return sampleRate_; }

    // Mixes the next out.size() / 2 stereo frames into `out` (interleaved). Loopback only;
    // a device that plays by itself leaves `out` untouched.
    void Render(std::span<float> out) const;

    // The buffer holding `clip`, uploaded on first use; 0 when the upload failed (logged).
    // `loopStart` (seconds) is where a looping voice goes back to at the end.
    unsigned int BufferFor(const std::shared_ptr<const AudioClip>& clip, float loopStart = 0.0F);

  private:
    struct Uploaded {
        std::shared_ptr<const AudioClip> clip;  // kept so the key below stays unique
        unsigned int buffer = 0;
    };

    OpenAlDevice(ALCdevice* device, ALCcontext* context, bool loopback, int sampleRate)
        : device_(device), context_(context), loopback_(loopback), sampleRate_(sampleRate) {}

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    bool loopback_ = false;
    int sampleRate_ = 0;
    std::unordered_map<const AudioClip*, Uploaded> buffers_;
};

}  // namespace audio
