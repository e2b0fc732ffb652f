#pragma once

#include "platform/engine/physics/Collider.h"

namespace engine {

// A box of `size` metres (full edge lengths) around `center`, in its object's axes.
class BoxCollider final : public Collider {
  public:
    glm::vec3 center() const noexcept { return center_; }
    void SetCenter(glm::vec3 center);
    glm::vec3 size() const noexcept { return size_; }
    // Negative edges are taken as their absolute value.
    void SetSize(glm::vec3 size);

    std::unique_ptr<btCollisionShape> CreateShape(glm::vec3 scale) const override;
    glm::vec3 localCenter() const noexcept override { return center_; }

  protected:
    glm::vec3 ScaledHalfExtents(glm::vec3 scale) const override;

  private:
    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
};

}  // namespace engine
