/*
 * Converts colours between red, green, blue and hue, saturation, brightness, with alpha carried
 * through unchanged, so that (0.5, 0, 1) gives hue 0.75 at full saturation and brightness, and
 * that gives (0.5, 0, 1) back.
 */
#include "framework/animation/HSBColor.h"

#include <algorithm>
#include <cmath>

namespace Kestrow::Framework::Animation {
namespace {

constexpr float kSectors = 6.0f;

}  // namespace

HSBColor HSBColor::FromColor(const glm::vec4& rgba) {
    const float r = rgba.r;
    const float g = rgba.g;
    const float bl = rgba.b;
    const float high = std::max({r, g, bl});
    const float low = std::min({r, g, bl});
    const float range = high - low;

    HSBColor result(0.0f, 0.0f, high, rgba.a);
    // Black has no saturation to measure; returning here keeps the division by high away from
    // zero.
    if (high <= 0.0f) {
        return result;
    }
    result.s = range / high;
    if (range <= 0.0f) {
        return result;
    }
    float sector = 0.0f;
    if (high == r) {
        // This runs from -1 at magenta to 1 at yellow; magenta thus becomes -1/6, which the wrap
        // below turns into 5/6.
        sector = (g - bl) / range;
    } else if (high == g) {
        sector = 2.0f + (bl - r) / range;
    } else {
        sector = 4.0f + (r - g) / range;
    }
    sector /= kSectors;
    result.h = sector < 0.0f ? sector + 1.0f : sector;
    return result;
}

glm::vec4 HSBColor::ToColor(const HSBColor& hsb) {
    const float value = hsb.b;
    if (hsb.s <= 0.0f) {
        return {value, value, value, hsb.a};
    }
    // fmod keeps the sign of its input, so -0.25 stays -0.25 and needs the added turn to become
    // 0.75.
    float hue = std::fmod(hsb.h, 1.0f);
    if (hue < 0.0f) {
        hue += 1.0f;
    }
    const float scaled = hue * kSectors;
    const float sector = std::floor(scaled);
    const float within = scaled - sector;
    const float p = value * (1.0f - hsb.s);
    const float q = value * (1.0f - hsb.s * within);
    const float t = value * (1.0f - hsb.s * (1.0f - within));
    switch (static_cast<int>(sector)) {
        case 0:
            return {value, t, p, hsb.a};
        case 1:
            return {q, value, p, hsb.a};
        case 2:
            return {p, value, t, hsb.a};
        case 3:
            return {p, q, value, hsb.a};
        case 4:
            return {t, p, value, hsb.a};
        default:
            return {value, p, q, hsb.a};
    }
}

}  // namespace Kestrow::Framework::Animation
