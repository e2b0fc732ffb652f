#pragma once

#include <glm/vec4.hpp>

namespace Kestrow::Framework::Animation {

// A colour as hue, saturation and brightness, each 0..1, with alpha. Hue runs once round the
// colour wheel over 0..1 in six sectors of 60 degrees (red, yellow, green, cyan, blue,
// magenta); a hue outside 0..1 wraps round, so a curve that overshoots keeps cycling.
struct HSBColor {
    float h = 0.0f;
    float s = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    HSBColor() = default;
    HSBColor(float hue, float saturation, float brightness, float alpha = 1.0f)
        : h(hue), s(saturation), b(brightness), a(alpha) {}
    explicit HSBColor(const glm::vec4& rgba) : HSBColor(FromColor(rgba)) {}

    static HSBColor FromColor(const glm::vec4& rgba);
    static glm::vec4 ToColor(const HSBColor& hsb);
    glm::vec4 ToColor() const { return ToColor(*this); }
};

}  // namespace Kestrow::Framework::Animation
