#pragma once

#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace engine {

// An axis-aligned box in world space, as a centre and half-size (`extents`, metres). The
// physics layer reports collider bounds with it; the renderer reuses it for culling.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    static Bounds FromMinMax(glm::vec3 min, glm::vec3 max) {
        return Bounds{(min + max) * 0.5f, (max - min) * 0.5f};
    }

    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }

    // Grows the box to hold `point` (or `other`); never shrinks it.
    void Encapsulate(glm::vec3 point) {
        *this = FromMinMax(glm::min(min(), point), glm::max(max(), point));
    }
    void Encapsulate(const Bounds& other) {
        *this = FromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
    }
    // Both are inclusive of the faces.
    bool Contains(glm::vec3 point) const {
        const glm::vec3 lo = min();
        const glm::vec3 hi = max();
        return point.x >= lo.x && point.y >= lo.y && point.z >= lo.z && point.x <= hi.x &&
               point.y <= hi.y && point.z <= hi.z;
    }
    bool Intersects(const Bounds& other) const {
        const glm::vec3 lo = glm::max(min(), other.min());
        const glm::vec3 hi = glm::min(max(), other.max());
        return lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z;
    }
};

}  // namespace engine
