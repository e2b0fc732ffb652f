#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/math/Bounds.h"

namespace engine::render {

// One corner of a triangle in the mesh's own frame: metres, a unit normal, and uv 0..1.
struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
};

// Triangles built in code (MeshBuilder), counter-clockwise seen from outside. Meshes are
// shared read-only (`std::shared_ptr<const Mesh>`) by every renderer that shows them; the
// GPU copy is keyed by `id`, which no other mesh of the program ever has.
class Mesh {
  public:
    Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);

    const std::string& name() const noexcept { return name_; }
    std::uint64_t id() const noexcept { return id_; }
    const std::vector<MeshVertex>& vertices() const noexcept { return vertices_; }
    const std::vector<std::uint32_t>& indices() const noexcept { return indices_; }
    // The box around every vertex, in the mesh's frame.
    const Bounds& bounds() const noexcept { return bounds_; }
    std::size_t triangleCount() const noexcept { return indices_.size() / 3; }

  private:
    std::string name_;
    std::uint64_t id_;
    std::vector<MeshVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    Bounds bounds_;
};

}  // namespace engine::render
