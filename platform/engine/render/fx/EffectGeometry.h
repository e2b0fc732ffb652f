#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/render/WorldDrawList.h"

// Small writers shared by the effects: they append vertices and absolute indices to a
// WorldDrawList and never add commands.
namespace engine::render::effectgeometry {

// A quad centred at `centre` spanning ±`halfRight` and ±`halfUp`, uv (0,0) at the top-left
// corner (centre - halfRight + halfUp) and (1,1) at the bottom-right. Its two triangles
// wind counter-clockwise on the screen of a camera whose right and up point along
// `halfRight` and `halfUp`.
void AppendQuad(WorldDrawList& list, glm::vec3 centre, glm::vec3 halfRight, glm::vec3 halfUp,
                glm::vec4 color);

}  // namespace engine::render::effectgeometry
