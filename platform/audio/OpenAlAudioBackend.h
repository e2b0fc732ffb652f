#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/OpenAlDevice.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/SoundNameTable.h"
#include "platform/engine/math/RandomStream.h"

namespace audio {

struct OpenAlOptions {
    // Voices for the named sounds; the game rarely has more than a dozen at once.
    static constexpr std::size_t kDefaultVoices = 32;
    static constexpr int kDefaultSampleRate = 48000;

    std::size_t voices = kDefaultVoices;
    // A loopback device that renders only through Render (tests), instead of the speakers.
    bool loopback = false;
    int sampleRate = kDefaultSampleRate;
    // Seed of the stream the random clip, volume and pitch of each play are drawn from; its
    // own stream, so sound never shifts the game's draws.
    std::uint64_t seed = 0;
};

// The named sounds on OpenAL Soft: a pool of sources, the sound bank's definitions, clips
// uploaded once. The clip files are read on a thread of their own from the moment the backend
// is made, so the game's first frame never waits for them (the music alone is megabytes); the
// first play or channel takes them in, waiting only for what is not read yet (a missing clip is
// logged then, and its sound stays silent). A play picks a free voice; when the sound already has
// its maximum sounding, its oldest voice starts over, and when every voice is busy the oldest of
// all does. A name the bank does not define is logged the first time it is played. Playing a known
// sound does not allocate. Main thread only.
class OpenAlAudioBackend : public AudioBackend {
  public:
    // Null, with one log line, when no device opens (no sound card: the game stays silent).
    static std::unique_ptr<OpenAlAudioBackend> Create(SoundBank bank,
                                                      const OpenAlOptions& options = {});
    // What the game calls at start when it has a window: reads the sound bank (its faults are
    // logged and left out, never thrown), opens the default device and installs the backend
    // in the toolkit. False, and the silent backend kept, when no device opens.
    static bool InstallForDefaultDevice(std::string_view bankPath = SoundBank::kAssetPath);
    ~OpenAlAudioBackend() override;

    void Play(const PlayRequest& request) override;
    void Stop(std::string_view name) override;
    void SetPitch(std::string_view name, float pitch) override;
    void SetMuted(bool muted) override;
    void SetCategoryVolume(std::string_view category, float volume) override;
    void OnMixerChanged() override;
    std::unique_ptr<AudioChannel> CreateChannel(std::size_t group) override;

    OpenAlDevice& device() { return *device_; }
    // Loopback only: mixes the next out.size() / 2 stereo frames.
    void Render(std::span<float> out) { device_->Render(out); }
    // Voices of `name` sounding now.
    std::size_t PlayingCount(std::string_view name) const;
    std::size_t VoiceCount() const noexcept { return voices_.size(); }
    // How many plays took a voice that was still sounding.
    std::uint64_t StolenCount() const noexcept { return stolen_; }

  private:
    static constexpr std::size_t kNoSound = static_cast<std::size_t>(-1);

    struct Voice {
        unsigned int source = 0;
        std::size_t sound = kNoSound;
        std::uint64_t serial = 0;  // order of the plays, oldest lowest
        float gain = 1.0F;         // the sound's level with its random factor
        float pitch = 1.0F;        // the sound's pitch with its random factor
    };

    OpenAlAudioBackend(std::shared_ptr<OpenAlDevice> device, SoundBank bank,
                       const OpenAlOptions& options);
    // Every clip file of the bank, read away from the main thread, in the order of ClipNames.
    static std::vector<ClipResult> ReadClips(std::vector<std::filesystem::path> files);
    std::vector<std::string> ClipNames() const;
    // Takes in the clips read so far, waiting for the rest: kept in the toolkit (where the
    // game's channels find them) and uploaded. Once; main thread only.
    void EnsureClips();
    bool Sounding(const Voice& voice) const;
    Voice& Claim(std::size_t sound, int maxSimultaneous);
    float GainOf(const Voice& voice) const;
    void ApplyGains();
    void ReportUnknown(std::string_view name);

    std::shared_ptr<OpenAlDevice> device_;
    SoundBank bank_;
    std::future<std::vector<ClipResult>> reading_;  // the clip files, until EnsureClips
    bool clipsIn_ = false;
    std::vector<std::vector<unsigned int>> buffers_;  // per sound, per clip; 0 for a missing one
    std::vector<float> categoryVolumes_;              // per category, as the facade set it
    std::vector<std::size_t> categoryGroups_;         // per category, its mixer group
    std::vector<Voice> voices_;
    SoundNameTable unknownNames_;
    engine::RandomStream random_;
    std::uint64_t serial_ = 0;
    std::uint64_t stolen_ = 0;
    bool muted_ = false;
};

}  // namespace audio
