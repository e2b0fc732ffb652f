/*
 * Turns a clip into a 44-byte header followed by its samples, appended in file order to one byte
 * vector. The sizes are worked out first, because the header states them ahead of the samples and
 * nothing is patched afterwards. Multi-byte numbers go out low byte first, as RIFF requires.
 */
#include "tools/sfxgen/WavEncoder.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace sfxgen {

namespace {
constexpr std::uint16_t kPcmFormat = 1;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint32_t kBytesPerSample = kBitsPerSample / 8;
constexpr std::uint32_t kFmtChunkBytes = 16;
// "WAVE" plus the fmt chunk's and data chunk's headers, before the samples.
constexpr std::uint32_t kRiffOverhead = 4 + 8 + kFmtChunkBytes + 8;
constexpr double kFullScale = 32767.0;

class ByteWriter {
  public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    void Tag(std::string_view fourCc) {
        for (const char c : fourCc) {
            out_.push_back(static_cast<std::uint8_t>(c));
        }
    }
    void U16(std::uint16_t value) {
        out_.push_back(static_cast<std::uint8_t>(value & 0xFFU));
        out_.push_back(static_cast<std::uint8_t>(value >> 8U));
    }
    void U32(std::uint32_t value) {
        U16(static_cast<std::uint16_t>(value & 0xFFFFU));
        U16(static_cast<std::uint16_t>(value >> 16U));
    }

  private:
    std::vector<std::uint8_t>& out_;
};

std::int16_t ToPcm(double x) {
    // Clamping first keeps the cast within 16 bits. The scale is symmetric, so -1.0 gives -32767;
    // 0.5 gives 16383.5, which rounds away from zero to 16384.
    const double scaled = std::round(std::clamp(x, -1.0, 1.0) * kFullScale);
    return static_cast<std::int16_t>(scaled);
}
}  // namespace

std::vector<std::uint8_t> EncodeWav(const Clip& clip) {
    const auto channels = static_cast<std::uint16_t>(clip.channels.size());
    const auto frames = static_cast<std::uint32_t>(clip.frames());
    const std::uint32_t blockAlign = channels * kBytesPerSample;
    const std::uint32_t dataBytes = frames * blockAlign;

    std::vector<std::uint8_t> bytes;
    // The extra 8 bytes are the RIFF tag and its size field, which that size leaves out: 36 + 8 =
    // 44.
    bytes.reserve(kRiffOverhead + 8 + dataBytes);
    ByteWriter out(bytes);
    out.Tag("RIFF");
    out.U32(kRiffOverhead + dataBytes);
    out.Tag("WAVE");
    out.Tag("fmt ");
    out.U32(kFmtChunkBytes);
    out.U16(kPcmFormat);
    out.U16(channels);
    out.U32(static_cast<std::uint32_t>(kSampleRate));
    out.U32(static_cast<std::uint32_t>(kSampleRate) * blockAlign);
    out.U16(static_cast<std::uint16_t>(blockAlign));
    out.U16(kBitsPerSample);
    out.Tag("data");
    out.U32(dataBytes);
    // Every channel must hold at least clip.frames() samples, as the index is not checked.
    for (std::size_t frame = 0; frame < clip.frames(); ++frame) {
        for (const Signal& channel : clip.channels) {
            // The cast keeps the two's complement bits, so -1 is written as FF FF.
            out.U16(static_cast<std::uint16_t>(ToPcm(channel[frame])));
        }
    }
    return bytes;
}

}  // namespace sfxgen
