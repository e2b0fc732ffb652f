#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace sfxgen::probe {

// A WAV file read back independently of the generator's encoder, chunk by chunk, as any
// player would: what the format chunk says, and the samples as floats per channel.
struct WavFile {
    std::string error;
    std::uint16_t format = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t byteRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    // One vector per channel, full scale at 1.0 (a sample of 32768).
    std::vector<std::vector<double>> samples;

    bool ok() const { return error.empty(); }
    std::size_t frames() const { return samples.empty() ? 0 : samples.front().size(); }
    double seconds() const;
};

WavFile ParseWav(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);

double Peak(std::span<const double> x);
double Mean(std::span<const double> x);
double Rms(std::span<const double> x);

// The average power spectrum over Hann-windowed frames of `frameSize` (a power of two);
// bin k is at k * sampleRate / frameSize Hz.
std::vector<double> PowerSpectrum(std::span<const double> x, std::size_t frameSize);

// Power-weighted mean frequency (Hz) of `x`.
double SpectralCentroid(std::span<const double> x, double sampleRate);
// Geometric over arithmetic mean of the power spectrum between 100 Hz and 12 kHz: near 1 for
// noise, near 0 for a few clean tones.
double SpectralFlatness(std::span<const double> x, double sampleRate);
// The frequency (Hz) of the strongest spectral peak between lowHz and highHz, to a fraction
// of a hertz (the whole signal, zero padded, interpolated between bins).
double DominantHz(std::span<const double> x, double sampleRate, double lowHz, double highHz);

}  // namespace sfxgen::probe
