#pragma once

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/math/Bounds.h"

namespace engine::render {

// The six planes of a camera's view volume, from its view-projection matrix (GL clip space),
// for culling by bounds. Each plane is (normal, distance) with the inside where
// dot(normal, p) + distance >= 0.
struct Frustum {
    std::array<glm::vec4, 6> planes{};

    static Frustum FromViewProjection(const glm::mat4& viewProjection);
    // False only when the box lies wholly outside one plane: a box near a corner may pass,
    // which costs a draw, never a missing bar.
    bool Intersects(const Bounds& bounds) const noexcept;
};

}  // namespace engine::render
