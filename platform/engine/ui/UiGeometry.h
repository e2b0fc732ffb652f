#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/render/UiDrawList.h"

namespace engine::ui {

// A graphic's triangles as it last built them (window pixels, its own colours), kept from frame
// to frame: a graphic whose inputs did not change hands the same ones to the draw list again
// instead of building them anew. Indices count from the geometry's own first vertex. Its
// buffers keep their capacity, so building again at the same size does not allocate.
class UiGeometry {
  public:
    void Clear() noexcept {
        vertices_.clear();
        indices_.clear();
    }
    // Room for `quads` quads in all, so building up to that many does not allocate.
    void ReserveQuads(std::size_t quads);
    // A convex polygon, as a fan from its first vertex; fewer than three vertices add nothing.
    void Polygon(std::span<const UiVertex> vertices);
    // Corners in order around the quad.
    void Quad(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiVertex& d);

    bool empty() const noexcept { return indices_.empty(); }
    std::span<const UiVertex> vertices() const noexcept { return vertices_; }
    std::span<const std::uint32_t> indices() const noexcept { return indices_; }

  private:
    std::vector<UiVertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace engine::ui
