/*
 * Holds a capsule's centre, radius, full height and axis, and builds the Bullet shape for a given
 * scale. The shape and the half extents both start from ScaledRadius and ScaledHeight, so they
 * describe the same solid.
 */
#include "platform/engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>
#include <glm/common.hpp>

#include "platform/engine/Log.h"

namespace engine {

namespace {

constexpr int kAxisX = 0;
constexpr int kAxisZ = 2;

}  // namespace

void CapsuleCollider::SetCenter(glm::vec3 center) {
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = std::abs(radius);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = std::abs(height);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // direction_ indexes glm vectors below, so a value outside 0 to 2 must not be stored.
    if (axis < kAxisX || axis > kAxisZ) {
        Log::Warning("CapsuleCollider: direction {} refused (0, 1 or 2); it stays {}", axis,
                     direction_);
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(glm::vec3 scale) const {
    const float radius = ScaledRadius(scale);
    // Bullet's capsule height runs between the cap centres: height 2 and radius 0.5 give 1. A
    // height no greater than the diameter gives 0, and a sphere is built instead.
    const float between = std::max(0.0f, ScaledHeight(scale) - 2.0f * radius);
    if (between <= 0.0f) {
        return std::make_unique<btSphereShape>(radius);
    }
    switch (direction_) {
        case kAxisX:
            return std::make_unique<btCapsuleShapeX>(radius, between);
        case kAxisZ:
            return std::make_unique<btCapsuleShapeZ>(radius, between);
        default:
            return std::make_unique<btCapsuleShape>(radius, between);
    }
}

glm::vec3 CapsuleCollider::ScaledHalfExtents(glm::vec3 scale) const {
    const float radius = ScaledRadius(scale);
    glm::vec3 half(radius);
    // Not less than the radius, which matches the sphere CreateShape builds for a short capsule.
    half[direction_] = std::max(radius, ScaledHeight(scale) * 0.5f);
    return half;
}

float CapsuleCollider::ScaledRadius(glm::vec3 scale) const {
    const glm::vec3 s = glm::abs(scale);
    float across = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        if (axis != direction_) {
            // The larger of the two scales across the axis counts: scale (2, 5, 3) along y gives
            // 3.
            across = std::max(across, s[axis]);
        }
    }
    return radius_ * across;
}

float CapsuleCollider::ScaledHeight(glm::vec3 scale) const {
    return height_ * std::abs(scale[direction_]);
}

}  // namespace engine
