#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/render/UiDrawList.h"

namespace engine::ui {

class UiGeometry;

// The shape of an image in its own space (reference pixels) as a set of convex pieces, each
// vertex with the texture coordinate it shows. Clipping keeps texture coordinates exact
// because they are affine within each piece. Buffers are kept between frames.
class ImageMesh {
  public:
    struct Vertex {
        glm::vec2 position{0.0f};
        glm::vec2 uv{0.0f};
    };

    void Clear();
    void AddPiece(std::span<const Vertex> vertices);
    // Keeps the part of every piece where dot(p - point, inward) >= 0.
    void ClipHalfPlane(glm::vec2 point, glm::vec2 inward);
    // Keeps the part of every piece within the wedge from `center` that starts along
    // `startDirection` (unit) and sweeps `radians` (0..2 pi) clockwise or anticlockwise
    // (y up).
    void ClipWedge(glm::vec2 center, glm::vec2 startDirection, float radians, bool clockwise);
    // Maps the pieces through `windowFromLocal` and appends them in `color`.
    void Emit(UiGeometry& out, const glm::mat3& windowFromLocal, const glm::vec4& color);

    std::size_t pieceCount() const noexcept { return pieces_.size(); }

  private:
    struct Piece {
        std::size_t first = 0;
        std::size_t count = 0;
    };

    struct Plane {
        glm::vec2 point{0.0f};
        glm::vec2 inward{0.0f};
    };

    // Appends every piece, clipped by all of `planes`, to the scratch set.
    void ClipAllInto(std::span<const Plane> planes);
    // The scratch set becomes the current one.
    void Commit();

    std::vector<Vertex> vertices_;
    std::vector<Piece> pieces_;
    std::vector<Vertex> scratchVertices_;
    std::vector<Piece> scratchPieces_;
    std::vector<Vertex> polygon_;
    std::vector<Vertex> clipped_;
    std::vector<UiVertex> emitted_;
};

}  // namespace engine::ui
