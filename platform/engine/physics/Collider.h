#pragma once

#include <cstdint>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/math/Bounds.h"

class btCollisionShape;

namespace engine {

class PhysicsBody;
class PhysicsWorld;
class Rigidbody;

// Base of the collision shapes (BoxCollider, SphereCollider, CapsuleCollider in
// platform/engine/physics/). A collider joins the physics world while it is active and
// enabled: under a Rigidbody (on its object or an ancestor) it becomes one part of that
// body's compound shape; without one it is static and follows its transform when game code
// moves it. A trigger lets bodies pass and reports OnTriggerEnter instead of collisions.
//
// Shape values (centre, size...) are local to the collider's object and scaled by its world
// scale. Parts of a body are placed when the body is built: move a child collider relative
// to its body and the change is picked up at the next rebuild (any collider change on that
// body), not every step.
class Collider : public Component {
  public:
    ~Collider() override;

    bool isTrigger() const noexcept { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // The body this collider is part of: the nearest Rigidbody on its object or above that is
    // in the physics world; nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;
    // The world-space axis-aligned box around the shape, from the current transforms.
    Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;

    // The Bullet shape for the collider at world scale `scale`, centred on its own origin
    // (the centre offset is applied by the body). Used by the physics world.
    virtual std::unique_ptr<btCollisionShape> CreateShape(glm::vec3 scale) const = 0;
    // The shape's centre in the collider object's local space.
    virtual glm::vec3 localCenter() const noexcept = 0;

  protected:
    // The half-size of the shape's box in its own axes at world scale `scale`.
    virtual glm::vec3 ScaledHalfExtents(glm::vec3 scale) const = 0;
    // Tells the body to rebuild its shape (a shape value changed).
    void ShapeChanged();

  private:
    friend class PhysicsBody;
    friend class PhysicsWorld;

    PhysicsWorld* world_ = nullptr;  // set while registered; the world clears it when it goes
    PhysicsBody* body_ = nullptr;
    std::uint64_t contactId_ = 0;  // the world's stable, creation-ordered id for contact pairs
    bool isTrigger_ = false;
};

}  // namespace engine
