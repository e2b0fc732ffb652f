/*
 * Holds an image's shape as convex polygons and cuts them with half-planes or wedges before they
 * are mapped to the window. All vertices share one array, and each piece is a range in it.
 * Clipping reads the current set and appends results to a scratch set, which Commit then swaps in.
 */
#include "platform/engine/ui/ImageMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/engine/ui/UiGeometry.h"

namespace engine::ui {

namespace {

glm::vec2 Rotate(glm::vec2 v, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The side of the line along `direction` through the centre that lies clockwise of it
// (y up), or anticlockwise.
glm::vec2 ClockwiseSide(glm::vec2 direction) {
    // Turns the vector a quarter turn clockwise: up (0, 1) gives right (1, 0).
    return {direction.y, -direction.x};
}
glm::vec2 AnticlockwiseSide(glm::vec2 direction) {
    return {-direction.y, direction.x};
}

}  // namespace

void ImageMesh::Clear() {
    vertices_.clear();
    pieces_.clear();
}

void ImageMesh::AddPiece(std::span<const Vertex> vertices) {
    if (vertices.size() < 3) {
        return;
    }
    // The start index is taken before the vertices are appended. Pieces must be convex, because
    // clipping yields one polygon per piece; fewer than three vertices are dropped.
    pieces_.push_back(Piece{vertices_.size(), vertices.size()});
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
}

// Cuts each piece by one plane after another, feeding each result into the next. Scratch is not
// cleared here, so several calls can add up to a union.
void ImageMesh::ClipAllInto(std::span<const Plane> planes) {
    for (const Piece& piece : pieces_) {
        polygon_.assign(vertices_.begin() + static_cast<std::ptrdiff_t>(piece.first),
                        vertices_.begin() + static_cast<std::ptrdiff_t>(piece.first + piece.count));
        for (const Plane& plane : planes) {
            clipped_.clear();
            const std::size_t n = polygon_.size();
            for (std::size_t i = 0; i < n; ++i) {
                const Vertex& a = polygon_[i];
                const Vertex& b = polygon_[(i + 1) % n];
                const float da = glm::dot(a.position - plane.point, plane.inward);
                const float db = glm::dot(b.position - plane.point, plane.inward);
                if (da >= 0.0f) {
                    clipped_.push_back(a);
                }
                // The edge crosses the line only when the signs differ, so da - db is never zero.
                // With da = 3 and db = -1, t is 0.75.
                if ((da >= 0.0f) != (db >= 0.0f)) {
                    const float t = da / (da - db);
                    clipped_.push_back(Vertex{a.position + (b.position - a.position) * t,
                                              a.uv + (b.uv - a.uv) * t});
                }
            }
            std::swap(polygon_, clipped_);
            if (polygon_.size() < 3) {
                break;
            }
        }
        if (polygon_.size() >= 3) {
            scratchPieces_.push_back(Piece{scratchVertices_.size(), polygon_.size()});
            scratchVertices_.insert(scratchVertices_.end(), polygon_.begin(), polygon_.end());
        }
    }
}

// Swapping keeps both buffers' capacity, and emptying the scratch set stops the next clip from
// adding to stale pieces.
void ImageMesh::Commit() {
    std::swap(vertices_, scratchVertices_);
    std::swap(pieces_, scratchPieces_);
    scratchVertices_.clear();
    scratchPieces_.clear();
}

void ImageMesh::ClipHalfPlane(glm::vec2 point, glm::vec2 inward) {
    const Plane planes[] = {Plane{point, inward}};
    ClipAllInto(planes);
    Commit();
}

void ImageMesh::ClipWedge(glm::vec2 center, glm::vec2 startDirection, float radians,
                          bool clockwise) {
    constexpr float kHalfTurn = std::numbers::pi_v<float>;
    const float sign = clockwise ? -1.0f : 1.0f;
    // A wedge of at most half a turn is two half-planes; a wider one is two such wedges.
    glm::vec2 from = startDirection;
    float left = radians;
    // A sweep of 1.5 pi runs as pi, then pi / 2, and may split one piece in two. Zero radians
    // skips the loop, leaving the mesh empty after Commit.
    while (left > 0.0f) {
        const float sweep = std::min(left, kHalfTurn);
        const glm::vec2 to = Rotate(from, sign * sweep);
        const Plane planes[] = {
            Plane{center, clockwise ? ClockwiseSide(from) : AnticlockwiseSide(from)},
            Plane{center, clockwise ? AnticlockwiseSide(to) : ClockwiseSide(to)},
        };
        ClipAllInto(planes);
        from = to;
        left -= sweep;
    }
    // Committed only after the loop, so both wedges cut the original pieces rather than the second
    // cutting the first's result.
    Commit();
}

void ImageMesh::Emit(UiGeometry& out, const glm::mat3& windowFromLocal, const glm::vec4& color) {
    for (const Piece& piece : pieces_) {
        emitted_.clear();
        for (std::size_t i = piece.first; i < piece.first + piece.count; ++i) {
            // The third coordinate of 1 lets the matrix's translation apply.
            const glm::vec3 p = windowFromLocal * glm::vec3(vertices_[i].position, 1.0f);
            emitted_.push_back(UiVertex{{p.x, p.y}, vertices_[i].uv, color});
        }
        out.Polygon(emitted_);
    }
}

}  // namespace engine::ui
