/*
 * Turns a view-projection matrix into six clip planes and tests boxes against them, so
 * DrawQueue::Build can skip meshes the camera cannot see.
 */
#include "platform/engine/render/Frustum.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace engine::render {

Frustum Frustum::FromViewProjection(const glm::mat4& m) {
    // Rows of the matrix: a clip-space point is inside when -w <= x, y, z <= w.
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    Frustum out;
    out.planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    // Dividing all four components keeps the plane and makes w a distance in world units: (0, 0,
    // 2, 4) becomes (0, 0, 1, 2).
    for (glm::vec4& plane : out.planes) {
        const float length = glm::length(glm::vec3(plane));
        if (length > 0.0f) {
            plane /= length;
        }
    }
    return out;
}

bool Frustum::Intersects(const Bounds& bounds) const noexcept {
    for (const glm::vec4& plane : planes) {
        const glm::vec3 normal(plane);
        // The box's half-size along the normal; a centre at distance -3 with reach 2 gives -1 and
        // is culled, with reach 4 it stays.
        const float reach = std::abs(normal.x) * bounds.extents.x +
                            std::abs(normal.y) * bounds.extents.y +
                            std::abs(normal.z) * bounds.extents.z;
        if (glm::dot(normal, bounds.center) + plane.w + reach < 0.0f) {
            return false;
        }
    }
    return true;
}

}  // namespace engine::render
