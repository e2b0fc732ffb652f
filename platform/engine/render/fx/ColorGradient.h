#pragma once

#include <span>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine::render {

// A colour at `time` (0 is the start of whatever the gradient spans, 1 its end).
struct ColorKey {
    glm::vec3 color{1.0f};
    float time = 0.0f;
};

// An opacity at `time`, kept apart from the colours as designers key them separately.
struct AlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

// A colour over 0..1: colour keys and alpha keys, each interpolated linearly between its
// neighbours and held flat beyond its first and last key. No colour keys reads as white,
// no alpha keys as opaque, so a default gradient changes nothing it multiplies.
// Colours are straight RGB, not clamped (an additive glow may go past 1).
class ColorGradient {
  public:
    ColorGradient() = default;
    // Sorts each list by time (stable); keys with a non-finite time or value are dropped
    // with a warning.
    ColorGradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys);

    static ColorGradient Constant(glm::vec4 color);
    // From `start` at 0 to `end` at 1, colour and alpha alike.
    static ColorGradient Between(glm::vec4 start, glm::vec4 end);

    // Allocation-free. A NaN time reads as 0.
    glm::vec4 Evaluate(float time) const;

    std::span<const ColorKey> colorKeys() const noexcept { return colorKeys_; }
    std::span<const AlphaKey> alphaKeys() const noexcept { return alphaKeys_; }

  private:
    std::vector<ColorKey> colorKeys_;
    std::vector<AlphaKey> alphaKeys_;
};

}  // namespace engine::render
