/*
 * Turns WAV bytes into an immutable AudioClip or a message saying why not. LoadWav and ParseWav
 * both end in Parse, which walks the RIFF chunks, checks the format chunk with ReadFormat and
 * CheckFormat, and copies the samples of the first data chunk into FromSamples. The read helpers
 * do no bounds checks of their own, so Parse proves each range before it calls them.
 */
#include "platform/audio/AudioClip.h"

#include <fstream>
#include <iterator>
#include <optional>

#include <fmt/format.h>

namespace audio {
namespace {

constexpr std::uint16_t kPcmFormat = 1;
// WAVE_FORMAT_EXTENSIBLE: accepted only when its sub-format is plain PCM.
constexpr std::uint16_t kExtensibleFormat = 0xFFFE;
constexpr std::uint16_t kBitsPerSample = 16;
// A four-byte tag followed by a four-byte body size.
constexpr std::size_t kChunkHeaderBytes = 8;
// "RIFF", a four-byte size and "WAVE". Parse does not read that size; it goes by the number of
// bytes it was given.
constexpr std::size_t kRiffHeaderBytes = 12;
// The fields ReadFormat always reads: 2 + 2 + 4 + 4 + 2 + 2 bytes.
constexpr std::size_t kFmtMinimumBytes = 16;
// cbSize (2) + valid bits (2) + channel mask (4) come before the sub-format GUID, whose first
// two bytes hold the format code.
constexpr std::size_t kExtensibleSubFormatOffset = 24;
// Highest rate accepted; the limit also keeps the cast to int in Parse within range.
constexpr int kMaxSampleRate = 384000;

// Little-endian: bytes 0x44 0xAC give 0xAC44, which is 44100. The caller guarantees that `at + 1`
// is inside `bytes`.
std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::uint32_t ReadU32(std::span<const std::uint8_t> bytes, std::size_t at) {
    // Each byte is widened before the shift; as a plain int, a top byte of 0x80 or more shifted by
    // 24 would not fit.
    return static_cast<std::uint32_t>(bytes[at]) |
           (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

// The caller guarantees that `tag.size()` bytes exist from `at`.
bool TagIs(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view tag) {
    for (std::size_t i = 0; i < tag.size(); ++i) {
        if (bytes[at + i] != static_cast<std::uint8_t>(tag[i])) {
            return false;
        }
    }
    return true;
}

struct Format {
    std::uint16_t code = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bits = 0;
};

ClipResult Fail(std::string_view origin, std::string_view problem) {
    return {nullptr, fmt::format("{}: {}", origin, problem)};
}

// Returns the first problem found, or nothing when the format is usable. Parse relies on this
// check for a channel count that is never zero before it divides by it.
std::optional<std::string> CheckFormat(const Format& format) {
    if (format.code != kPcmFormat) {
        return fmt::format("format code {} is not PCM", format.code);
    }
    if (format.bits != kBitsPerSample) {
        return fmt::format("{} bits per sample; only 16-bit PCM is read", format.bits);
    }
    if (format.channels < 1 || format.channels > AudioClip::kMaxChannels) {
        return fmt::format("{} channels; only mono or stereo is read", format.channels);
    }
    if (format.sampleRate == 0 || format.sampleRate > kMaxSampleRate) {
        return fmt::format("sample rate {} Hz is not usable", format.sampleRate);
    }
    // A frame is one 2-byte sample per channel, so mono needs 2 and stereo 4.
    if (format.blockAlign != format.channels * (kBitsPerSample / 8)) {
        return fmt::format("block align {} does not match {} channels", format.blockAlign,
                           format.channels);
    }
    return std::nullopt;
}

// The format chunk's layout: code (2 bytes), channels (2), sample rate (4), bytes per second
// (4), block align (2), bits per sample (2).
Format ReadFormat(std::span<const std::uint8_t> chunk) {
    // Bytes 8 to 11, the bytes per second, are skipped and not checked.
    Format format{ReadU16(chunk, 0), ReadU16(chunk, 2), ReadU32(chunk, 4), ReadU16(chunk, 12),
                  ReadU16(chunk, 14)};
    // Reading the sub-format needs at least 26 bytes. A shorter extensible chunk keeps its code,
    // 65534, and CheckFormat then refuses it as not PCM.
    if (format.code == kExtensibleFormat && chunk.size() >= kExtensibleSubFormatOffset + 2) {
        format.code = ReadU16(chunk, kExtensibleSubFormatOffset);
    }
    return format;
}

// Declared ahead so that the public loaders can call it before its definition further down.
ClipResult Parse(std::span<const std::uint8_t> bytes, std::string_view origin, std::string name);

}  // namespace

ClipResult AudioClip::LoadWav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return Fail(file.string(), "cannot be opened");
    }
    // Stream buffer iterators copy raw bytes; formatted reading would skip bytes that look like
    // white space.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    // The clip is named after the file without folder or extension, while errors carry the full
    // path.
    return Parse(bytes, file.string(), file.stem().string());
}

ClipResult AudioClip::ParseWav(std::span<const std::uint8_t> bytes, std::string_view origin) {
    return Parse(bytes, origin, std::string(origin));
}

namespace {

// Chunks with other tags are skipped, so extra metadata before the samples does no harm. The first
// data chunk ends the walk, and whatever follows it is not looked at.
ClipResult Parse(std::span<const std::uint8_t> bytes, std::string_view origin, std::string name) {
    if (bytes.size() < kRiffHeaderBytes || !TagIs(bytes, 0, "RIFF") || !TagIs(bytes, 8, "WAVE")) {
        return Fail(origin, "not a RIFF/WAVE file");
    }
    std::optional<Format> format;
    std::size_t at = kRiffHeaderBytes;
    while (at + kChunkHeaderBytes <= bytes.size()) {
        const std::size_t size = ReadU32(bytes, at + 4);
        const std::size_t body = at + kChunkHeaderBytes;
        // Compared by subtraction because the loop condition already ensures `body <=
        // bytes.size()`, so it cannot wrap, whereas adding a huge size to `body` could on a 32-bit
        // size_t.
        if (size > bytes.size() - body) {
            return Fail(origin, fmt::format("chunk at byte {} runs past the end of the file", at));
        }
        const std::span<const std::uint8_t> chunk = bytes.subspan(body, size);
        if (TagIs(bytes, at, "fmt ")) {
            if (size < kFmtMinimumBytes) {
                return Fail(origin, "format chunk is too short");
            }
            format = ReadFormat(chunk);
            if (const auto problem = CheckFormat(*format)) {
                return Fail(origin, *problem);
            }
        } else if (TagIs(bytes, at, "data")) {
            // The channel count is needed to check the frames, so the format chunk has to come
            // first.
            if (!format) {
                return Fail(origin, "data chunk comes before the format chunk");
            }
            // An odd last byte is dropped: 7 bytes give 3 samples. Those 3 pass for mono, but
            // stereo refuses them because 3 % 2 is not 0.
            const std::size_t count = size / 2;
            if (count == 0 || count % format->channels != 0) {
                return Fail(origin, "data chunk holds no whole sample frame");
            }
            std::vector<std::int16_t> samples(count);
            for (std::size_t i = 0; i < count; ++i) {
                // The cast reads the 16 bits as signed, so 0xFFFF becomes -1.
                samples[i] = static_cast<std::int16_t>(ReadU16(chunk, i * 2));
            }
            return {AudioClip::FromSamples(std::move(name), static_cast<int>(format->sampleRate),
                                           format->channels, std::move(samples)),
                    {}};
        }
        // Chunks are padded to an even length.
        at = body + size + (size % 2);
    }
    return Fail(origin, format ? "no data chunk" : "no format chunk");
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, int sampleRate,
                                                        int channels,
                                                        std::vector<std::int16_t> samples) {
    // These checks let frames() and length() divide by the channel count and sample rate without
    // testing for zero.
    if (sampleRate <= 0 || channels < 1 || channels > kMaxChannels || samples.empty() ||
        samples.size() % static_cast<std::size_t>(channels) != 0) {
        return nullptr;
    }
    // The constructor is private, which std::make_shared could not reach.
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), sampleRate, channels, std::move(samples)));
}

std::size_t AudioClip::frames() const noexcept {
    return samples_.size() / static_cast<std::size_t>(channels_);
}

float AudioClip::length() const noexcept {
    // Divides in double and narrows once at the end: 22050 frames at 44100 Hz give 0.5 seconds,
    // whether mono or stereo.
    return static_cast<float>(static_cast<double>(frames()) / sampleRate_);
}

}  // namespace audio
