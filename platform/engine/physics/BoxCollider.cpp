/*
 * Holds a box's centre and edge lengths, calls ShapeChanged after each change and builds the
 * Bullet box at a given scale.
 */
#include "platform/engine/physics/BoxCollider.h"

#include <btBulletDynamicsCommon.h>
#include <glm/common.hpp>

#include "platform/engine/physics/BulletMath.h"

namespace engine {

void BoxCollider::SetCenter(glm::vec3 center) {
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(glm::vec3 size) {
    size_ = glm::abs(size);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(glm::vec3 scale) const {
    return std::make_unique<btBoxShape>(bulletmath::ToBt(ScaledHalfExtents(scale)));
}

glm::vec3 BoxCollider::ScaledHalfExtents(glm::vec3 scale) const {
    // Bullet wants half edges: size 2 at scale -3 gives 3, the sign dropped.
    return size_ * 0.5f * glm::abs(scale);
}

}  // namespace engine
