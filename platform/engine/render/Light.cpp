/*
 * Registers the light with the current RenderWorld while it is enabled, and takes its direction
 * from the transform; without a current world both callbacks do nothing.
 */
#include "platform/engine/render/Light.h"

#include <glm/geometric.hpp>

#include "platform/engine/Transform.h"
#include "platform/engine/render/RenderWorld.h"

namespace engine::render {

glm::vec3 Light::direction() const {
    return glm::normalize(transform().forward());
}

void Light::OnEnable() {
    if (RenderWorld* world = RenderWorld::Current()) {
        world->AddLight(*this);
    }
}

void Light::OnDisable() {
    if (RenderWorld* world = RenderWorld::Current()) {
        world->RemoveLight(*this);
    }
}

}  // namespace engine::render
