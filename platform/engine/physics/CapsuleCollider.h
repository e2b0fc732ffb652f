#pragma once

#include "platform/engine/physics/Collider.h"

namespace engine {

// A capsule around `center`: `height` metres end to end (caps included) along the object's
// axis `direction` (0 = x, 1 = y, 2 = z), `radius` metres thick. A height below two radii
// gives a ball.
class CapsuleCollider final : public Collider {
  public:
    static constexpr float kDefaultRadius = 0.5f;
    static constexpr float kDefaultHeight = 2.0f;
    static constexpr int kAxisY = 1;

    glm::vec3 center() const noexcept { return center_; }
    void SetCenter(glm::vec3 center);
    float radius() const noexcept { return radius_; }
    void SetRadius(float radius);
    float height() const noexcept { return height_; }
    void SetHeight(float height);
    int direction() const noexcept { return direction_; }
    // Out-of-range axes are refused with a log line.
    void SetDirection(int axis);

    std::unique_ptr<btCollisionShape> CreateShape(glm::vec3 scale) const override;
    glm::vec3 localCenter() const noexcept override { return center_; }

  protected:
    glm::vec3 ScaledHalfExtents(glm::vec3 scale) const override;

  private:
    float ScaledRadius(glm::vec3 scale) const;
    float ScaledHeight(glm::vec3 scale) const;

    glm::vec3 center_{0.0f};
    float radius_ = kDefaultRadius;
    float height_ = kDefaultHeight;
    int direction_ = kAxisY;
};

}  // namespace engine
