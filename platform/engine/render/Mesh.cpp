/*
 * Takes over the vertex and index lists, checks them once and computes the bounds, so later
 * readers can rely on whole triangles with indices in range.
 */
#include "platform/engine/render/Mesh.h"

#include <utility>

#include "platform/engine/Log.h"

namespace engine::render {

namespace {

std::uint64_t NextMeshId() {
    static std::uint64_t next = 0;
    return ++next;
}

}  // namespace

Mesh::Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices)
    : name_(std::move(name)),
      id_(NextMeshId()),
      vertices_(std::move(vertices)),
      indices_(std::move(indices)) {
    // A bad index would read past the vertex buffer on the GPU: such a mesh draws nothing.
    const bool wholeTriangles = indices_.size() % 3 == 0;
    // An empty index list passes without a log line, but any index into an empty vertex list
    // fails.
    bool inRange = true;
    for (std::uint32_t index : indices_) {
        inRange = inRange && index < vertices_.size();
    }
    if (!wholeTriangles || !inRange) {
        Log::Error("Mesh '{}' has broken triangles; it is drawn empty", name_);
        indices_.clear();
    }
    if (!vertices_.empty()) {
        // Starts at the first vertex, not the origin: a mesh spanning x 5 to 6 must not get a box
        // reaching back to 0.
        bounds_ = Bounds{vertices_.front().position, glm::vec3(0.0f)};
        for (const MeshVertex& vertex : vertices_) {
            bounds_.Encapsulate(vertex.position);
        }
    }
}

}  // namespace engine::render
