/*
 * Collects a graphic's triangles in two buffers that grow until Clear, fanning convex polygons
 * around their first vertex.
 */
#include "platform/engine/ui/UiGeometry.h"

namespace engine::ui {

void UiGeometry::ReserveQuads(std::size_t quads) {
    // The two triangles of a quad share a diagonal, so four vertices serve six indices.
    constexpr std::size_t kQuadVertices = 4;
    constexpr std::size_t kQuadIndices = 6;
    vertices_.reserve(quads * kQuadVertices);
    indices_.reserve(quads * kQuadIndices);
}

void UiGeometry::Polygon(std::span<const UiVertex> vertices) {
    if (vertices.size() < 3) {
        return;
    }
    // Read before the insert: a second quad starts at 4 and adds 4,5,6 and 4,6,7.
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    const auto count = static_cast<std::uint32_t>(vertices.size());
    for (std::uint32_t i = 1; i + 1 < count; ++i) {
        indices_.push_back(base);
        indices_.push_back(base + i);
        indices_.push_back(base + i + 1);
    }
}

void UiGeometry::Quad(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiVertex& d) {
    const UiVertex corners[] = {a, b, c, d};
    Polygon(corners);
}

}  // namespace engine::ui
