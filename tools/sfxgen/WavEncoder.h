#pragma once

#include <cstdint>
#include <vector>

#include "tools/sfxgen/Clip.h"

namespace sfxgen {

// A clip as the bytes of a RIFF/WAVE file: 16-bit PCM, kSampleRate, channels interleaved.
// Samples beyond -1..1 are clamped; rounding is to nearest, with no dither, so that the same
// clip always gives the same bytes.
std::vector<std::uint8_t> EncodeWav(const Clip& clip);

}  // namespace sfxgen
