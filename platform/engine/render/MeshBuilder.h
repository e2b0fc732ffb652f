#pragma once

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/render/Mesh.h"

namespace engine::render {

// The shapes the game is built from, centred on the origin, in metres. Every shape is closed
// (no holes) except the quad; normals are unit length and point outwards. Counts of segments
// are clamped to a sensible minimum, sizes to a tiny positive value, so designer data cannot
// make a broken mesh.
//
// Boxes carry u along their longest side from 0 at its negative end to 1 at its positive end
// (a bar's stripe runs across it at a u), and v along the next side.
class MeshBuilder {
  public:
    static constexpr int kMinSegments = 3;

    static std::shared_ptr<const Mesh> Box(glm::vec3 size);
    // A box whose edges and corners are quarter rounds of `cornerRadius` (at most half the
    // smallest side) in `segments` steps; flat faces keep the face normal, so each face of a
    // lit box reads as its own shade and only the rims blend.
    static std::shared_ptr<const Mesh> RoundedBox(glm::vec3 size, float cornerRadius, int segments);
    // Axis along y.
    static std::shared_ptr<const Mesh> Cylinder(float radius, float height, int segments);
    static std::shared_ptr<const Mesh> Sphere(float radius, int segments, int rings);
    // Axis along y; `height` is the whole length, caps included (at least 2 radii).
    static std::shared_ptr<const Mesh> Capsule(float radius, float height, int segments, int rings);
    // In the xy plane facing -z (towards a camera looking along +z), uv (0,0) at the top left.
    static std::shared_ptr<const Mesh> Quad(glm::vec2 size);
};

}  // namespace engine::render
