/*
 * Plays named sounds on a fixed pool of OpenAL sources. The constructor starts a thread that only
 * reads clip files; the first Play or CreateChannel collects its results through EnsureClips and
 * uploads them, so OpenAL work stays on the caller's thread. Play resolves a name to a bank index,
 * which also indexes the buffers, then claims a voice and starts it. Mute, category and mixer
 * changes all go through ApplyGains, which recomputes gains from stored factors. Public methods
 * make the device's context current before touching sources, and private helpers such as Sounding
 * rely on that.
 */
#include "platform/audio/OpenAlAudioBackend.h"

#include <algorithm>

#include <AL/al.h>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/OpenAlAudioChannel.h"
#include "platform/engine/Log.h"

namespace audio {

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Create(SoundBank bank,
                                                               const OpenAlOptions& options) {
    DeviceResult opened = options.loopback ? OpenAlDevice::OpenLoopback(options.sampleRate)
                                           : OpenAlDevice::OpenDefault();
    if (!opened.device) {
        engine::Log::Warning("Audio: {}; the game plays silently", opened.error);
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<OpenAlAudioBackend>(
        new OpenAlAudioBackend(std::move(opened.device), std::move(bank), options));
}

bool OpenAlAudioBackend::InstallForDefaultDevice(std::string_view bankPath) {
    std::unique_ptr<OpenAlAudioBackend> backend = Create(SoundBank::Load(bankPath));
    if (!backend) {
        return false;
    }
    Audio::SetBackend(std::move(backend));
    return true;
}

OpenAlAudioBackend::OpenAlAudioBackend(std::shared_ptr<OpenAlDevice> device, SoundBank bank,
                                       const OpenAlOptions& options)
    : device_(std::move(device)), bank_(std::move(bank)), random_(options.seed) {
    device_->MakeCurrent();
    // At least one voice, even when the options ask for 0, so that Claim has something to return.
    voices_.resize(std::max<std::size_t>(options.voices, 1));
    for (Voice& voice : voices_) {
        alGenSources(1, &voice.source);
        alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_TRUE);
    }
    categoryVolumes_.assign(bank_.categories().size(), Audio::kFullVolume);
    for (const SoundCategory& category : bank_.categories()) {
        // Looked up once and kept as an index; a category naming an unknown group falls back to
        // group 0.
        categoryGroups_.push_back(Audio::Mixer().FindGroup(category.mixerGroup).value_or(0));
    }
    std::vector<std::filesystem::path> files;
    for (const std::string& name : ClipNames()) {
        files.push_back(Audio::ClipFile(name));
    }
    // The paths were resolved above on this thread, since Audio is main thread only. A future from
    // std::async waits in its destructor, so destroying the backend before the clips are taken in
    // still waits for the reader.
    reading_ = std::async(std::launch::async, &OpenAlAudioBackend::ReadClips, std::move(files));
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
    device_->MakeCurrent();
    for (Voice& voice : voices_) {
        alSourceStop(voice.source);
        // Detaches the buffer, which belongs to the device and may outlive this backend while
        // channels still share that device.
        alSourcei(voice.source, AL_BUFFER, 0);
        alDeleteSources(1, &voice.source);
    }
}

// Names in order of first appearance, without repeats: sounds with clips {a, b} and {b, c} give a,
// b, c. The constructor and EnsureClips both call this, and the stable order is what pairs each
// result with its name.
std::vector<std::string> OpenAlAudioBackend::ClipNames() const {
    std::vector<std::string> names;
    for (const SoundDefinition& sound : bank_.sounds()) {
        for (const std::string& name : sound.clips) {
            if (std::find(names.begin(), names.end(), name) == names.end()) {
                names.push_back(name);
            }
        }
    }
    return names;
}

std::vector<ClipResult> OpenAlAudioBackend::ReadClips(std::vector<std::filesystem::path> files) {
    std::vector<ClipResult> read;
    read.reserve(files.size());
    for (const std::filesystem::path& file : files) {
        // A failed read is kept in its place too, so that result i still belongs to file i.
        read.push_back(AudioClip::LoadWav(file));
    }
    return read;
}

void OpenAlAudioBackend::EnsureClips() {
    if (clipsIn_) {
        return;
    }
    clipsIn_ = true;
    // A future gives up its result only once, hence the flag above.
    std::vector<ClipResult> read = reading_.get();
    const std::vector<std::string> names = ClipNames();
    for (std::size_t i = 0; i < names.size() && i < read.size(); ++i) {
        // Must come before the LoadClip calls below, which would otherwise read the files again on
        // this thread.
        Audio::OfferClip(names[i], std::move(read[i]));
    }
    device_->MakeCurrent();
    buffers_.reserve(bank_.sounds().size());
    for (const SoundDefinition& sound : bank_.sounds()) {
        // One entry per sound, even for one without clips, keeps buffers_ in step with the bank's
        // indexes.
        std::vector<unsigned int>& buffers = buffers_.emplace_back();
        for (const std::string& name : sound.clips) {
            const float loopStart = sound.loop ? sound.loopStart : 0.0F;
            buffers.push_back(device_->BufferFor(Audio::LoadClip(name), loopStart));
        }
    }
}

// A voice that ran to its end keeps its sound index, so the source itself has to be asked.
bool OpenAlAudioBackend::Sounding(const Voice& voice) const {
    if (voice.sound == kNoSound) {
        return false;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

OpenAlAudioBackend::Voice& OpenAlAudioBackend::Claim(std::size_t sound, int maxSimultaneous) {
    Voice* free = nullptr;
    Voice* oldest = nullptr;
    Voice* oldestOfSound = nullptr;
    int sounding = 0;
    for (Voice& voice : voices_) {
        if (!Sounding(voice)) {
            free = free != nullptr ? free : &voice;
            continue;
        }
        if (oldest == nullptr || voice.serial < oldest->serial) {
            oldest = &voice;
        }
        if (voice.sound == sound) {
            ++sounding;
            if (oldestOfSound == nullptr || voice.serial < oldestOfSound->serial) {
                oldestOfSound = &voice;
            }
        }
    }
    // The sound's own limit comes first, even when other voices are free: with a maximum of 2 and
    // serials 5 and 9 sounding, the voice with serial 5 is taken. A maximum of 0 still lets one
    // play, as there is no older instance to take.
    if (sounding >= maxSimultaneous && oldestOfSound != nullptr) {
        ++stolen_;
        return *oldestOfSound;
    }
    if (free != nullptr || oldest == nullptr) {
        return free != nullptr ? *free : voices_.front();
    }
    ++stolen_;
    return *oldest;
}

// Product of four levels: voice 0.5, bank category 0.8, category volume 0.5 and a mixer group at
// -20 dB (gain 0.1) give 0.02.
float OpenAlAudioBackend::GainOf(const Voice& voice) const {
    if (muted_ || voice.sound == kNoSound) {
        return 0.0F;
    }
    const std::size_t category = bank_.Sound(voice.sound).category;
    return voice.gain * bank_.categories()[category].volume * categoryVolumes_[category] *
           Audio::Mixer().GroupGain(categoryGroups_[category]);
}

void OpenAlAudioBackend::Play(const PlayRequest& request) {
    EnsureClips();
    const auto index = bank_.Find(request.name);
    if (!index) {
        ReportUnknown(request.name);
        return;
    }
    const SoundDefinition& sound = bank_.Sound(*index);
    const std::vector<unsigned int>& buffers = buffers_[*index];
    // A sound with a single clip draws nothing from random_ for the choice.
    const std::size_t pick =
        buffers.size() == 1
            ? 0
            : static_cast<std::size_t>(random_.Range(0, static_cast<int>(buffers.size())));
    // Leaves before Claim, so a sound without a usable buffer never cuts off another voice.
    if (buffers[pick] == 0) {
        return;
    }
    device_->MakeCurrent();
    Voice& voice = Claim(*index, sound.maxSimultaneous);
    // OpenAL refuses a new buffer on a source that is still playing.
    alSourceStop(voice.source);
    voice.sound = *index;
    voice.serial = ++serial_;
    voice.gain = sound.volume * random_.Range(sound.randomVolume.min, sound.randomVolume.max);
    voice.pitch = sound.pitch * random_.Range(sound.randomPitch.min, sound.randomPitch.max);
    alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(buffers[pick]));
    alSourcei(voice.source, AL_LOOPING, sound.loop ? AL_TRUE : AL_FALSE);
    // GainOf reads the voice's sound and gain, so both are set before this.
    alSourcef(voice.source, AL_GAIN, GainOf(voice));
    // The requested pitch is left out of voice.pitch so that SetPitch can replace it: a voice at
    // 1.1 requested at 2 plays at 2.2, and SetPitch(1.5) then gives 1.65, not 3.3.
    alSourcef(voice.source, AL_PITCH, voice.pitch * request.pitch);
    alSourcePlay(voice.source);
}

void OpenAlAudioBackend::Stop(std::string_view name) {
    const auto index = bank_.Find(name);
    if (!index) {
        return;
    }
    device_->MakeCurrent();
    for (Voice& voice : voices_) {
        if (voice.sound == *index) {
            alSourceStop(voice.source);
            // Frees the voice from its name, so later pitch changes pass it by and its gain
            // becomes 0.
            voice.sound = kNoSound;
        }
    }
}

void OpenAlAudioBackend::SetPitch(std::string_view name, float pitch) {
    const auto index = bank_.Find(name);
    if (!index) {
        return;
    }
    device_->MakeCurrent();
    for (const Voice& voice : voices_) {
        if (voice.sound == *index) {
            alSourcef(voice.source, AL_PITCH, voice.pitch * pitch);
        }
    }
}

void OpenAlAudioBackend::SetMuted(bool muted) {
    muted_ = muted;
    ApplyGains();
}

void OpenAlAudioBackend::SetCategoryVolume(std::string_view category, float volume) {
    const auto index = bank_.FindCategory(category);
    if (!index) {
        return;
    }
    categoryVolumes_[*index] = volume;
    ApplyGains();
}

void OpenAlAudioBackend::OnMixerChanged() {
    ApplyGains();
}

// Covers idle voices as well; those without a sound get 0, and Play sets the gain afresh anyway.
void OpenAlAudioBackend::ApplyGains() {
    device_->MakeCurrent();
    for (const Voice& voice : voices_) {
        alSourcef(voice.source, AL_GAIN, GainOf(voice));
    }
}

std::unique_ptr<AudioChannel> OpenAlAudioBackend::CreateChannel(std::size_t group) {
    // A channel is made to play a clip the game asks the toolkit for next: read it in first.
    EnsureClips();
    return std::make_unique<OpenAlAudioChannel>(device_, group);
}

std::size_t OpenAlAudioBackend::PlayingCount(std::string_view name) const {
    const auto index = bank_.Find(name);
    if (!index) {
        return 0;
    }
    device_->MakeCurrent();
    return static_cast<std::size_t>(
        std::count_if(voices_.begin(), voices_.end(),
                      [&](const Voice& v) { return v.sound == *index && Sounding(v); }));
}

// Interning the name is what keeps the second play quiet. Names the bank refused are skipped
// without a warning here.
void OpenAlAudioBackend::ReportUnknown(std::string_view name) {
    if (unknownNames_.Find(name) || bank_.WasRefused(name)) {
        return;
    }
    unknownNames_.Intern(name);
    engine::Log::Warning("Audio: no sound is named '{}'; it stays silent", name);
}

}  // namespace audio
