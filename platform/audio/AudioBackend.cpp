/*
 * Gives backends that don't override CreateChannel a silent channel in the requested group.
 */
#include "platform/audio/AudioBackend.h"

#include "platform/audio/SilentAudioChannel.h"

namespace audio {

std::unique_ptr<AudioChannel> AudioBackend::CreateChannel(std::size_t group) {
    return std::make_unique<SilentAudioChannel>(group);
}

}  // namespace audio
