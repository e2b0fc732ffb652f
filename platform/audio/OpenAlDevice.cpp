/*
 * Opens an OpenAL device with its one context, for the speakers or for loopback rendering, and
 * returns it in a DeviceResult. On failure the pointer is null, the text gives the reason, and
 * whatever had been opened is closed again. Clips are uploaded on demand and cached by address in
 * buffers_, failures included, until the destructor releases buffers, context and device in that
 * order.
 */
#include "platform/audio/OpenAlDevice.h"

#include <array>
#include <cmath>

#include <AL/al.h>
#include <AL/alext.h>
#include <fmt/format.h>

#include "platform/engine/Log.h"

namespace audio {
namespace {

// Sources play without distance or direction: every voice is heard as it was mixed.
void SetUpListener() {
    // These settings belong to the current context, so both open functions call this only after
    // their context has become current.
    alDistanceModel(AL_NONE);
    alListener3f(AL_POSITION, 0.0F, 0.0F, 0.0F);
    alListenerf(AL_GAIN, 1.0F);
}

ALenum FormatOf(const AudioClip& clip) {
    // Any channel count other than 1 is taken as interleaved stereo, so a clip must have one or
    // two channels.
    return clip.channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
}

}  // namespace

DeviceResult OpenAlDevice::OpenDefault() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        return {nullptr, "no default audio device could be opened"};
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // A context may be created and still not become current; it then has to be destroyed before
    // its device is closed.
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        if (context != nullptr) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        return {nullptr, "the default audio device refused a context"};
    }
    ALCint frequency = 0;
    // The system may choose the mixing rate, so it is asked for rather than assumed.
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
    SetUpListener();
    return {std::shared_ptr<OpenAlDevice>(new OpenAlDevice(device, context, false, frequency)), {}};
}

DeviceResult OpenAlDevice::OpenLoopback(int sampleRate) {
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_FALSE) {
        return {nullptr, "the loopback extension is missing"};
    }
    // Extension functions are fetched by name at run time and may come back null, so both pointers
    // are tested before they are called.
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto formatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    ALCdevice* device = openLoopback != nullptr ? openLoopback(nullptr) : nullptr;
    if (device == nullptr) {
        return {nullptr, "no loopback device could be opened"};
    }
    if (formatSupported == nullptr ||
        formatSupported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) == ALC_FALSE) {
        alcCloseDevice(device);
        return {nullptr, fmt::format("the loopback device cannot render {} Hz", sampleRate)};
    }
    // Four pairs of key and value, then the single 0 that ends the list.
    const std::array<ALCint, 9> attributes{ALC_FORMAT_CHANNELS_SOFT,
                                           ALC_STEREO_SOFT,
                                           ALC_FORMAT_TYPE_SOFT,
                                           ALC_FLOAT_SOFT,
                                           ALC_FREQUENCY,
                                           sampleRate,
                                           ALC_HRTF_SOFT,
                                           ALC_FALSE,
                                           0};
    ALCcontext* context = alcCreateContext(device, attributes.data());
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        if (context != nullptr) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        return {nullptr, "the loopback device refused a context"};
    }
    SetUpListener();
    return {std::shared_ptr<OpenAlDevice>(new OpenAlDevice(device, context, true, sampleRate)), {}};
}

OpenAlDevice::~OpenAlDevice() {
    // Buffers are deleted through the current context, so it has to be this one. An entry whose
    // upload failed holds buffer 0, which alDeleteBuffers ignores.
    MakeCurrent();
    for (const auto& [clip, uploaded] : buffers_) {
        alDeleteBuffers(1, &uploaded.buffer);
    }
    if (alcGetCurrentContext() == context_) {
        alcMakeContextCurrent(nullptr);
    }
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

void OpenAlDevice::MakeCurrent() const {
    if (alcGetCurrentContext() != context_) {
        alcMakeContextCurrent(context_);
    }
}

void OpenAlDevice::Render(std::span<float> out) const {
    if (!loopback_ || out.empty()) {
        return;
    }
    // Looked up once for all devices, since the lookup names no particular device.
    static const auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (render != nullptr) {
        // The call counts frames, not floats: 960 floats are 480 stereo frames.
        render(device_, out.data(), static_cast<ALCsizei>(out.size() / kLoopbackChannels));
    }
}

unsigned int OpenAlDevice::BufferFor(const std::shared_ptr<const AudioClip>& clip,
                                     float loopStart) {
    if (!clip) {
        return 0;
    }
    // The first upload decides the loop points; a later call for the same clip gets the same
    // buffer whatever its loopStart.
    if (const auto found = buffers_.find(clip.get()); found != buffers_.end()) {
        return found->second.buffer;
    }
    MakeCurrent();
    // Drops an error left by earlier calls, so that the check below reports only this upload.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const auto samples = clip->samples();
    alBufferData(buffer, FormatOf(*clip), samples.data(),
                 static_cast<ALsizei>(samples.size_bytes()), clip->sampleRate());
    if (loopStart > 0.0F) {
        // Loop points are counted in sample frames: 0.5 s at 44100 Hz is frame 22050.
        const auto start =
            static_cast<ALint>(std::lround(static_cast<double>(loopStart) * clip->sampleRate()));
        const std::array<ALint, 2> points{start, static_cast<ALint>(clip->frames())};
        // The loop must begin before it ends. A start at or past the clip's last frame sets no
        // points, and the whole clip loops.
        if (start < points[1]) {
            alBufferiv(buffer, AL_LOOP_POINTS_SOFT, points.data());
        }
    }
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        engine::Log::Warning("Audio: clip '{}' could not be uploaded (OpenAL error {:#x})",
                             clip->name(), error);
        alDeleteBuffers(1, &buffer);
        // Remembering the failure as buffer 0 means the clip is logged once and not tried again at
        // each use.
        buffers_.emplace(clip.get(), Uploaded{clip, 0});
        return 0;
    }
    buffers_.emplace(clip.get(), Uploaded{clip, buffer});
    return buffer;
}

}  // namespace audio
