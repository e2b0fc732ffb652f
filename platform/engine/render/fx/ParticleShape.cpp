/*
 * Draws a start position and a direction for one particle from the shape's settings. Emit picks a
 * direction or a heading first, then a distance from the centre, and both helpers take their
 * numbers from the caller's stream, so the order of the draws is part of what a seed reproduces.
 */
#include "platform/engine/render/fx/ParticleShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace engine::render {
namespace {

// A cone wider than this no longer points anywhere; its spread is held here.
constexpr float kMaxConeAngle = 89.0f;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// A uniform direction over the whole sphere, or its upper half.
glm::vec3 RandomDirection(RandomStream& random, bool upperHalf) {
    // Equal bands of height on a sphere have equal area, so a uniform y gives a uniform direction.
    // With y = 0.6 the horizontal part is 0.8 long.
    const float y = upperHalf ? random.Range(0.0f, 1.0f) : random.Range(-1.0f, 1.0f);
    const float heading = random.Range(0.0f, kTwoPi);
    const float across = std::sqrt(std::max(0.0f, 1.0f - y * y));
    return {across * std::cos(heading), y, across * std::sin(heading)};
}

// How far out a point of a uniform disc (power 1/2) or ball (1/3) lies, 0..1.
float RadialFraction(RandomStream& random, bool edge, float power) {
    // Drawn even when the edge setting ignores it, so switching that setting does not shift later
    // draws. Area grows with the square of the radius, so a draw of 0.25 on a disc lands at 0.5;
    // without the power, points would crowd the centre.
    const float draw = random.value();
    return edge ? 1.0f : std::pow(draw, power);
}

}  // namespace

ParticleShape::Emission ParticleShape::Emit(RandomStream& random) const {
    const float size = std::isfinite(radius) ? std::max(0.0f, radius) : 0.0f;
    Emission emission;
    switch (type) {
        case ParticleShapeType::Sphere:
        case ParticleShapeType::Hemisphere: {
            const bool upper = type == ParticleShapeType::Hemisphere;
            emission.direction = RandomDirection(random, upper);
            emission.position =
                emission.direction * (size * RadialFraction(random, emitFromEdge, 1.0f / 3.0f));
            break;
        }
        case ParticleShapeType::Cone:
        case ParticleShapeType::Circle: {
            const float heading = random.Range(0.0f, kTwoPi);
            const float out = RadialFraction(random, emitFromEdge, 0.5f);
            const glm::vec3 radial{std::cos(heading), 0.0f, std::sin(heading)};
            emission.position = radial * (size * out);
            if (type == ParticleShapeType::Circle) {
                emission.direction = radial;
            } else {
                const float spread =
                    std::isfinite(angle) ? std::clamp(angle, 0.0f, kMaxConeAngle) : 0.0f;
                // The lean grows with distance from the axis: the centre goes straight up and the
                // rim takes the full angle. At 45 degrees, a point halfway out has slope 0.5,
                // about 27 degrees.
                const float slope = std::tan(glm::radians(spread)) * out;
                emission.direction = glm::normalize(glm::vec3(0.0f, 1.0f, 0.0f) + radial * slope);
            }
            break;
        }
    }
    return emission;
}

}  // namespace engine::render
