/*
 * Makes and measures sound for audio tests. Tone produces 16-bit samples, WavBytes wraps them in a
 * WAV header described by WavShape, and WriteClip puts the result in a folder or AsBytes views it
 * in memory. On the other side, MeasureHz and Rms read the pitch and loudness of float stereo
 * output.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "tests/support/ScopedDataFolder.h"

namespace audio::testclips {

inline constexpr int kRate = 48000;

// A sine of `hz` at `amplitude` (0..1 of full scale), mono.
inline std::vector<std::int16_t> Tone(double hz, double seconds, double amplitude = 0.5,
                                      int rate = kRate) {
    // Rounds because the product can fall just short of a whole number: 0.29 * 100 is 28.999... in
    // doubles and must give 29 samples. The length must not be negative, as the count is unsigned.
    const auto count = static_cast<std::size_t>(std::lround(seconds * rate));
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double phase = 2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate;
        // Scaling by 32767 keeps both peaks within 16 bits at amplitude 1; a larger amplitude
        // would not fit.
        samples[i] = static_cast<std::int16_t>(std::lround(amplitude * 32767.0 * std::sin(phase)));
    }
    return samples;
}

inline void PutU16(std::string& out, std::uint32_t value) {
    // Low byte first, as WAV requires, whatever the host's byte order: 0x1234 is written as 34 12.
    // Bits above the lowest 16 are dropped.
    out.push_back(static_cast<char>(value & 0xFFU));
    out.push_back(static_cast<char>((value >> 8) & 0xFFU));
}

inline void PutU32(std::string& out, std::uint32_t value) {
    PutU16(out, value & 0xFFFFU);
    PutU16(out, value >> 16);
}

// Fills the header only; the samples are not converted to match. Format 1 is plain PCM.
struct WavShape {
    std::uint16_t format = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = kRate;
    std::uint16_t bits = 16;
};

// The bytes of a WAV file: a 16-byte format chunk, then a data chunk of `samples`.
inline std::string WavBytes(std::span<const std::int16_t> samples, WavShape shape = {}) {
    // Samples are counted across channels, so a stereo span holds two per frame. They are written
    // as 16 bits whatever shape.bits says.
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto blockAlign = static_cast<std::uint16_t>(shape.channels * shape.bits / 8);
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
    PutU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    PutU32(out, 16);
    PutU16(out, shape.format);
    PutU16(out, shape.channels);
    PutU32(out, shape.rate);
    PutU32(out, shape.rate * blockAlign);
    PutU16(out, blockAlign);
    PutU16(out, shape.bits);
    out += "data";
    PutU32(out, dataBytes);
    for (const std::int16_t sample : samples) {
        PutU16(out, static_cast<std::uint16_t>(sample));
    }
    return out;
}

inline std::span<const std::uint8_t> AsBytes(const std::string& bytes) {
    // A view, not a copy: the string must outlive the span and stay unchanged.
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// Writes `name`.wav of mono `samples` into `folder`.
inline void WriteClip(const std::filesystem::path& folder, const std::string& name,
                      std::span<const std::int16_t> samples, WavShape shape = {}) {
    testsupport::WriteBytes(folder / (name + ".wav"), WavBytes(samples, shape));
}

// Zero crossings upwards per second of the left channel of interleaved stereo `frames`.
inline double MeasureHz(std::span<const float> stereo, int rate = kRate) {
    int crossings = 0;
    std::size_t first = 0;
    std::size_t last = 0;
    for (std::size_t i = 2; i < stereo.size(); i += 2) {
        if (stereo[i - 2] < 0.0F && stereo[i] >= 0.0F) {
            if (crossings == 0) {
                first = i / 2;
            }
            last = i / 2;
            ++crossings;
        }
    }
    // One crossing spans no whole period, and first would equal last in the division below.
    if (crossings < 2) {
        return 0.0;
    }
    // Crossings at frames 48, 96 and 144 span two periods in 96 frames: 2 * 48000 / 96 = 1000 Hz.
    return static_cast<double>(crossings - 1) * rate / static_cast<double>(last - first);
}

// Root mean square of interleaved stereo samples.
inline double Rms(std::span<const float> samples) {
    double sum = 0.0;
    for (const float sample : samples) {
        sum += static_cast<double>(sample) * static_cast<double>(sample);
    }
    // Empty input gives 0 instead of dividing by zero.
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

}  // namespace audio::testclips
