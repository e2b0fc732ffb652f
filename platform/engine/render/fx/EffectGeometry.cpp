/*
 * Writes one quad as four shared corners and two triangles onto the end of a draw list, leaving
 * what is already there untouched.
 */
#include "platform/engine/render/fx/EffectGeometry.h"

#include <cstddef>
#include <cstdint>

namespace engine::render::effectgeometry {

void AppendQuad(WorldDrawList& list, glm::vec3 centre, glm::vec3 halfRight, glm::vec3 halfUp,
                glm::vec4 color) {
    // Grown by a resize and written in place: one capacity check each, not one per element.
    const std::size_t firstVertex = list.vertices.size();
    // Indices count from the start of the list: after 8 existing vertices the triangles are 8, 9,
    // 10 and 8, 10, 11.
    const auto base = static_cast<std::uint32_t>(firstVertex);
    list.vertices.resize(firstVertex + 4);
    // Taken after the resize, because growing may move the storage.
    WorldVertex* corner = list.vertices.data() + firstVertex;
    corner[0] = WorldVertex{centre - halfRight + halfUp, {0.0f, 0.0f}, color};
    corner[1] = WorldVertex{centre - halfRight - halfUp, {0.0f, 1.0f}, color};
    corner[2] = WorldVertex{centre + halfRight - halfUp, {1.0f, 1.0f}, color};
    corner[3] = WorldVertex{centre + halfRight + halfUp, {1.0f, 0.0f}, color};
    const std::size_t firstIndex = list.indices.size();
    list.indices.resize(firstIndex + 6);
    std::uint32_t* index = list.indices.data() + firstIndex;
    index[0] = base;
    index[1] = base + 1;
    index[2] = base + 2;
    index[3] = base;
    index[4] = base + 2;
    index[5] = base + 3;
}

}  // namespace engine::render::effectgeometry
