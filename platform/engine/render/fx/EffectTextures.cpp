#include "platform/engine/render/fx/EffectTextures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace engine::render {
namespace {

// Generated pictures are at least this wide, so a soft edge has pixels to fade over.
constexpr int kMinSize = 4;

// The ring's band: centred at this fraction of the radius, full over none of it and
// fading to nothing this far either side of the centre line.
constexpr float kRingCentre = 0.72f;
constexpr float kRingHalfWidth = 0.18f;

// The sparkle's rays are this thin (as a fraction of the radius) where they meet, and
// taper to a point at the rim; the core glow reaches this fraction of the radius.
constexpr float kRayHalfWidth = 0.09f;
constexpr float kCoreRadius = 0.45f;

// A fraction 0..1 to a coverage byte.
std::uint8_t ToByte(float coverage) {
    const float clamped = std::clamp(coverage, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::lround(clamped * 255.0f));
}

// Fills a size x size R8 picture from `coverage(x, y)`, where x and y run from -1 at the
// left/top edge to +1 at the right/bottom edge, sampled at pixel centres.
template <typename Coverage>
TextureData Generate(int size, Coverage coverage) {
    const int side = std::max(size, kMinSize);
    TextureData texture;
    texture.id = NextTextureId();
    texture.width = side;
    texture.height = side;
    texture.format = TextureData::Format::R8;
    texture.pixels.resize(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
    texture.version = 1;
    const float half = static_cast<float>(side) * 0.5f;
    for (int row = 0; row < side; ++row) {
        const float y = (static_cast<float>(row) + 0.5f - half) / half;
        for (int column = 0; column < side; ++column) {
            const float x = (static_cast<float>(column) + 0.5f - half) / half;
            const std::size_t index =
                static_cast<std::size_t>(row) * static_cast<std::size_t>(side) +
                static_cast<std::size_t>(column);
            texture.pixels[index] = ToByte(coverage(x, y));
        }
    }
    return texture;
}

// 1 at the centre, 0 at and beyond the rim, with a flat top and a flat foot.
float SoftFalloff(float distance) {
    if (distance >= 1.0f) {
        return 0.0f;
    }
    const float inside = 1.0f - distance * distance;
    return inside * inside;
}

// A ray along one axis: thin across it, tapering to nothing at the rim along it.
float Ray(float along, float across) {
    const float length = 1.0f - std::abs(along);
    if (length <= 0.0f) {
        return 0.0f;
    }
    const float halfWidth = kRayHalfWidth * length;
    const float fade = 1.0f - std::abs(across) / halfWidth;
    return fade > 0.0f ? fade * length : 0.0f;
}

}  // namespace

TextureData EffectTextures::MakeSoftDot(int size) {
    return Generate(size, [](float x, float y) { return SoftFalloff(std::hypot(x, y)); });
}

TextureData EffectTextures::MakeRing(int size) {
    return Generate(size, [](float x, float y) {
        const float offBand = std::abs(std::hypot(x, y) - kRingCentre) / kRingHalfWidth;
        return SoftFalloff(offBand);
    });
}

TextureData EffectTextures::MakeSparkle(int size) {
    return Generate(size, [](float x, float y) {
        const float core = SoftFalloff(std::hypot(x, y) / kCoreRadius);
        return std::max({core, Ray(x, y), Ray(y, x)});
    });
}

const TextureData& EffectTextures::SoftDot() {
    static const TextureData texture = MakeSoftDot(kSize);
    return texture;
}

const TextureData& EffectTextures::Ring() {
    static const TextureData texture = MakeRing(kSize);
    return texture;
}

const TextureData& EffectTextures::Sparkle() {
    static const TextureData texture = MakeSparkle(kSize);
    return texture;
}

}  // namespace engine::render
