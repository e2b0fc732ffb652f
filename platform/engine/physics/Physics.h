#pragma once

#include <optional>

#include <glm/vec3.hpp>

#include "platform/engine/physics/RaycastHit.h"

namespace engine {

// Calls on the current engine's physics world (see PhysicsWorld::Install). Without a world
// they log once per call and do nothing: gravity reads as the default, rays hit nothing.
class Physics {
  public:
    static glm::vec3 gravity();
    static void SetGravity(glm::vec3 metresPerSecondSquared);
    static std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction,
                                             float maxDistance);
};

}  // namespace engine
