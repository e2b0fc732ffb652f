#pragma once

#include "platform/engine/RefRegistry.h"

namespace engine {

// Base of everything a Ref can point at: game objects, their transforms and components.
// It holds the object's identity slot from construction to destruction; when the object
// is freed (at the end of the frame in which it was destroyed) every Ref to it reads as
// empty.
class Object {
  public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    Object(Object&&) = delete;
    Object& operator=(Object&&) = delete;

    RefSlot refSlot() const noexcept { return slot_; }

  protected:
    Object() : slot_(RefRegistry::Acquire()) {}
    virtual ~Object() { RefRegistry::Release(slot_); }

  private:
    RefSlot slot_;
};

}  // namespace engine
