#pragma once

#include "platform/engine/Component.h"

namespace engine {

// Base of the collision shapes. The physics layer derives the box, sphere and capsule
// colliders from it and gives it its body; the engine core only needs the type, for
// OnTriggerEnter(Collider&) and for Collision::collider.
class Collider : public Component {
  public:
    // A trigger reports OnTriggerEnter and lets bodies pass through.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }

  private:
    bool isTrigger_ = false;
};

}  // namespace engine
