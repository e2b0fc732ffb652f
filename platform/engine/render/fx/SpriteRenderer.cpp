/*
 * Turns one sprite into a single quad in the draw list, taking its axes from the camera or from
 * the object's own transform.
 */
#include "platform/engine/render/fx/SpriteRenderer.h"

#include "platform/engine/Transform.h"
#include "platform/engine/render/fx/EffectGeometry.h"

namespace engine::render {

void SpriteRenderer::AppendGeometry(const CameraView& view, WorldDrawList& list) {
    const Transform& place = transform();
    const glm::vec3 scale = place.lossyScale();
    // Half extents, measured from the centre: size 2 at scale 3 reaches 3 each way.
    const glm::vec2 half = size * glm::vec2(scale.x, scale.y) * 0.5f;
    const glm::vec3 right = billboard ? view.right : place.right();
    const glm::vec3 up = billboard ? view.up : place.up();
    effectgeometry::AppendQuad(list, place.position(), right * half.x, up * half.y, color);
}

}  // namespace engine::render
