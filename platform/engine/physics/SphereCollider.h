#pragma once

#include "platform/engine/physics/Collider.h"

namespace engine {

// A ball of `radius` metres around `center`; scaled by the largest axis of its world scale.
class SphereCollider final : public Collider {
  public:
    static constexpr float kDefaultRadius = 0.5f;

    glm::vec3 center() const noexcept { return center_; }
    void SetCenter(glm::vec3 center);
    float radius() const noexcept { return radius_; }
    // Negative radii are taken as their absolute value.
    void SetRadius(float radius);

    std::unique_ptr<btCollisionShape> CreateShape(glm::vec3 scale) const override;
    glm::vec3 localCenter() const noexcept override { return center_; }

  protected:
    glm::vec3 ScaledHalfExtents(glm::vec3 scale) const override;

  private:
    float ScaledRadius(glm::vec3 scale) const;

    glm::vec3 center_{0.0f};
    float radius_ = kDefaultRadius;
};

}  // namespace engine
