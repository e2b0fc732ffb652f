/*
 * Keeps a ball's centre and radius, calls ShapeChanged after each is set, and derives both the
 * Bullet shape and the half extents from one scaled radius.
 */
#include "platform/engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>
#include <glm/common.hpp>

namespace engine {

void SphereCollider::SetCenter(glm::vec3 center) {
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = std::abs(radius);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(glm::vec3 scale) const {
    return std::make_unique<btSphereShape>(ScaledRadius(scale));
}

glm::vec3 SphereCollider::ScaledHalfExtents(glm::vec3 scale) const {
    return glm::vec3(ScaledRadius(scale));
}

float SphereCollider::ScaledRadius(glm::vec3 scale) const {
    const glm::vec3 s = glm::abs(scale);
    // Mirrored axes count by size: radius 0.5 at scale (1, -3, 2) gives 1.5.
    return radius_ * std::max({s.x, s.y, s.z});
}

}  // namespace engine
