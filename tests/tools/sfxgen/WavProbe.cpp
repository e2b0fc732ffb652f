/*
 * Reads WAV bytes back into samples per channel and measures their level and spectrum. ParseWav
 * reports trouble through the error text instead of throwing, so callers check ok() before they
 * use the samples. The level measures work on the samples directly, while the spectral ones apply
 * a Hann window and then the in-place Fft. Centroid and flatness share the framed PowerSpectrum;
 * DominantHz transforms the whole signal at once for finer pitch. No state is kept between calls.
 */
#include "tests/tools/sfxgen/WavProbe.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <fstream>
#include <iterator>
#include <numbers>

namespace sfxgen::probe {

namespace {

// Little-endian: the bytes 80 BB 00 00 in hex give 48000. Each byte is widened before its shift,
// as a high byte moved up by 24 would not fit a signed int. The caller makes sure that four bytes
// are there.
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8U) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16U) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24U);
}

std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8U));
}

bool TagIs(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
    return std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char c, std::uint8_t v) { return static_cast<std::uint8_t>(c) == v; });
}

// Radix-2 transform in place, without scaling; the length must be a power of two.
void Fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    // Puts the input in bit-reversed order, with j counting as i does but from the top bit down.
    // For n = 8, i = 1 pairs with j = 4. Swapping only when i < j keeps a pair from being swapped
    // back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1U;
        for (; (j & bit) != 0; bit >>= 1U) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(a[i], a[j]);
        }
    }
    // Joins neighbouring transforms of half the length into one of length len, doubling until the
    // whole array is covered.
    for (std::size_t len = 2; len <= n; len <<= 1U) {
        const double angle = -2.0 * std::numbers::pi / static_cast<double>(len);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0, 0.0);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = a[i + k];
                const std::complex<double> v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

// Falls to zero at both ends, so cutting a frame out of a signal adds no false edges. It needs n
// of at least 2.
double Hann(std::size_t i, std::size_t n) {
    return 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) /
                                static_cast<double>(n - 1));
}

// A power of two, as Fft requires; at 48000 Hz its bins are about 23.4 Hz wide.
constexpr std::size_t kAnalysisFrame = 2048;

}  // namespace

double WavFile::seconds() const {
    return sampleRate == 0 ? 0.0 : static_cast<double>(frames()) / sampleRate;
}

WavFile ParseWav(std::span<const std::uint8_t> b) {
    WavFile wav;
    // The length test comes first, so the tag reads stay inside the buffer.
    if (b.size() < 12 || !TagIs(b, 0, "RIFF") || !TagIs(b, 8, "WAVE")) {
        wav.error = "not a RIFF/WAVE file";
        return wav;
    }
    // The stored size leaves out the tag and the size field itself: a 1004-byte file says 996.
    if (U32(b, 4) + 8 != b.size()) {
        wav.error = "RIFF size does not match the file";
        return wav;
    }
    bool haveFormat = false;
    bool haveData = false;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t size = U32(b, at + 4);
        const std::size_t body = at + 8;
        // Checked before anything in the body is read, so a chunk cannot claim more than the file
        // holds.
        if (body + size > b.size()) {
            wav.error = "truncated chunk";
            return wav;
        }
        if (TagIs(b, at, "fmt ") && size >= 16) {
            wav.format = U16(b, body);
            wav.channels = U16(b, body + 2);
            wav.sampleRate = U32(b, body + 4);
            wav.byteRate = U32(b, body + 8);
            wav.blockAlign = U16(b, body + 12);
            wav.bitsPerSample = U16(b, body + 14);
            haveFormat = true;
        } else if (TagIs(b, at, "data") && haveFormat && wav.blockAlign > 0) {
            // The format must come before the data, since the block size is what splits the bytes
            // into frames.
            const std::size_t frames = size / wav.blockAlign;
            wav.samples.assign(wav.channels, std::vector<double>(frames));
            for (std::size_t f = 0; f < frames; ++f) {
                for (std::size_t c = 0; c < wav.channels; ++c) {
                    // The cast to a signed type restores the sign: FFFF in hex becomes -1, not
                    // 65535.
                    const auto raw =
                        static_cast<std::int16_t>(U16(b, body + f * wav.blockAlign + 2 * c));
                    wav.samples[c][f] = raw / 32768.0;
                }
            }
            haveData = true;
        }
        // Chunks start on even offsets, so an odd size is followed by one padding byte: 5 bytes
        // advance by 6.
        at = body + size + (size & 1U);
    }
    if (!haveFormat || !haveData) {
        wav.error = "missing fmt or data chunk";
    }
    return wav;
}

// A file that cannot be opened gives an empty vector, which ParseWav then rejects.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double Peak(std::span<const double> x) {
    double peak = 0.0;
    for (const double v : x) {
        peak = std::max(peak, std::fabs(v));
    }
    return peak;
}

double Mean(std::span<const double> x) {
    double sum = 0.0;
    for (const double v : x) {
        sum += v;
    }
    return x.empty() ? 0.0 : sum / static_cast<double>(x.size());
}

double Rms(std::span<const double> x) {
    double sum = 0.0;
    for (const double v : x) {
        sum += v * v;
    }
    return x.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(x.size()));
}

std::vector<double> PowerSpectrum(std::span<const double> x, std::size_t frameSize) {
    std::vector<double> power(frameSize / 2, 0.0);
    // Frames overlap by half, so samples muted at the edge of one frame sit near the middle of the
    // next.
    const std::size_t hop = frameSize / 2;
    std::vector<std::complex<double>> frame(frameSize);
    for (std::size_t start = 0; start < x.size(); start += hop) {
        for (std::size_t i = 0; i < frameSize; ++i) {
            // Zeros fill the last frames, so even a signal shorter than one frame is measured.
            const double v = start + i < x.size() ? x[start + i] : 0.0;
            frame[i] = v * Hann(i, frameSize);
        }
        Fft(frame);
        for (std::size_t k = 0; k < power.size(); ++k) {
            power[k] += std::norm(frame[k]);
        }
    }
    return power;
}

double SpectralCentroid(std::span<const double> x, double sampleRate) {
    const std::vector<double> power = PowerSpectrum(x, kAnalysisFrame);
    double weighted = 0.0;
    double total = 0.0;
    for (std::size_t k = 0; k < power.size(); ++k) {
        const double hz = static_cast<double>(k) * sampleRate / kAnalysisFrame;
        weighted += hz * power[k];
        total += power[k];
    }
    // Silence has no centre, and 0 stands in for dividing by zero.
    return total > 0.0 ? weighted / total : 0.0;
}

double SpectralFlatness(std::span<const double> x, double sampleRate) {
    const std::vector<double> power = PowerSpectrum(x, kAnalysisFrame);
    const double binHz = sampleRate / kAnalysisFrame;
    double logSum = 0.0;
    double sum = 0.0;
    int bins = 0;
    for (std::size_t k = 0; k < power.size(); ++k) {
        const double hz = static_cast<double>(k) * binHz;
        if (hz >= 100.0 && hz <= 12000.0) {
            // Summing logarithms gives the geometric mean without a product of hundreds of bins
            // running out of range. The tiny addition keeps an empty bin from giving minus
            // infinity. Powers of 1 and 9 would give 3 / 5 = 0.6.
            logSum += std::log(power[k] + 1e-20);
            sum += power[k];
            ++bins;
        }
    }
    return bins == 0 || sum <= 0.0 ? 0.0 : std::exp(logSum / bins) / (sum / bins);
}

double DominantHz(std::span<const double> x, double sampleRate, double lowHz, double highHz) {
    std::size_t size = 1;
    // At least twice the signal's length: 48000 samples take 131072 points, or bins of about 0.37
    // Hz at 48000 Hz.
    while (size < 2 * x.size()) {
        size <<= 1U;
    }
    std::vector<std::complex<double>> spectrum(size);
    for (std::size_t i = 0; i < x.size(); ++i) {
        spectrum[i] = x[i] * Hann(i, x.size());
    }
    Fft(spectrum);
    const double binHz = sampleRate / static_cast<double>(size);
    const auto low = static_cast<std::size_t>(lowHz / binHz);
    // Stops short of the middle so that best + 1 is still a valid bin; lowHz must likewise lie at
    // least one bin above zero for best - 1.
    const auto high = std::min(size / 2 - 2, static_cast<std::size_t>(highHz / binHz));
    std::size_t best = low;
    for (std::size_t k = low; k <= high; ++k) {
        if (std::abs(spectrum[k]) > std::abs(spectrum[best])) {
            best = k;
        }
    }
    const double left = std::log(std::abs(spectrum[best - 1]) + 1e-20);
    const double mid = std::log(std::abs(spectrum[best]) + 1e-20);
    const double right = std::log(std::abs(spectrum[best + 1]) + 1e-20);
    // Fits a parabola through the three log levels and takes its top. Levels of 1, 3 and 2 give
    // 0.5 * -1 / -3, a shift of a sixth of a bin towards the louder neighbour.
    const double shift = 0.5 * (left - right) / (left - 2.0 * mid + right);
    return (static_cast<double>(best) + shift) * binHz;
}

}  // namespace sfxgen::probe
