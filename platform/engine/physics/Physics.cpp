/*
 * Forwards static gravity and raycast calls to the current PhysicsWorld, looked up afresh on each
 * call, so no world pointer is kept here.
 */
#include "platform/engine/physics/Physics.h"

#include "platform/engine/Log.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace engine {

glm::vec3 Physics::gravity() {
    const PhysicsWorld* world = PhysicsWorld::Current();
    return world != nullptr ? world->gravity() : PhysicsWorld::kDefaultGravity;
}

void Physics::SetGravity(glm::vec3 metresPerSecondSquared) {
    if (PhysicsWorld* world = PhysicsWorld::Current()) {
        world->SetGravity(metresPerSecondSquared);
        return;
    }
    // The value is not stored for a world installed later.
    Log::Warning("Physics: gravity set with no physics world installed; ignored");
}

std::optional<RaycastHit> Physics::Raycast(glm::vec3 origin, glm::vec3 direction,
                                           float maxDistance) {
    if (PhysicsWorld* world = PhysicsWorld::Current()) {
        // The world normalises `direction`, so (0, 0, 2) with `maxDistance` 10 reaches 10 metres,
        // not 20; a zero direction or non-positive distance gives no hit.
        return world->Raycast(origin, direction, maxDistance);
    }
    Log::Warning("Physics: raycast with no physics world installed; nothing hit");
    return std::nullopt;
}

}  // namespace engine
