#include "tools/sfxgen/Noise.h"

namespace sfxgen {

namespace {
// SplitMix64: every seed, zero included, gives a full-period, well-mixed sequence.
constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ULL;
constexpr std::uint64_t kMix1 = 0xBF58476D1CE4E5B9ULL;
constexpr std::uint64_t kMix2 = 0x94D049BB133111EBULL;
// The top 53 bits fill a double's mantissa exactly.
constexpr int kMantissaShift = 11;
constexpr double kMantissaScale = 1.0 / 9007199254740992.0;
}  // namespace

double Noise::NextUnit() {
    state_ += kGolden;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30U)) * kMix1;
    z = (z ^ (z >> 27U)) * kMix2;
    z ^= z >> 31U;
    return static_cast<double>(z >> kMantissaShift) * kMantissaScale;
}

double Noise::Next() {
    return 2.0 * NextUnit() - 1.0;
}

}  // namespace sfxgen
