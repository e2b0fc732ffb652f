/*
 * Generates boxes, cylinders, spheres, capsules and quads as read-only meshes. Each public
 * function clamps its dimensions, fills a local Builder with vertices and then with triangles that
 * index them, and turns the result into a Mesh. Vertices must be added before the triangles that
 * name them, since Triangle reads their positions and normals to drop slivers and settle the
 * winding. Boxes are grids laid over six faces, while the round shapes are stacks of rings joined
 * by quads.
 */
#include "platform/engine/render/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine::render {

namespace {

// Below this a side is treated as this: a zero-size mesh would give NaN normals.
constexpr float kMinSide = 1e-4f;
// Twice a triangle's area below this (square metres) is a sliver at a pole or a collapsed
// strip of a rounded box: it draws nothing and is left out.
constexpr float kDegenerateArea = 1e-10f;

struct Builder {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    // Equal positions are not merged, so faces that meet at an edge can keep their own normals and
    // uv.
    std::uint32_t Add(glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
        vertices.push_back(MeshVertex{position, normal, uv});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }

    // Our world is left-handed (y up, x right, z forward), so a triangle that turns
    // counter-clockwise on screen seen from outside has its cross product pointing inwards;
    // the order is fixed here from the vertex normals, whatever order the caller used.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const glm::vec3 pa = vertices[a].position;
        const glm::vec3 cross = glm::cross(vertices[b].position - pa, vertices[c].position - pa);
        // The cross product's length is twice the area; comparing squares avoids a square root.
        if (glm::dot(cross, cross) < kDegenerateArea * kDegenerateArea) {
            return;
        }
        // Only the sign of the dot product matters, so the sum is not normalised.
        const glm::vec3 outward = vertices[a].normal + vertices[b].normal + vertices[c].normal;
        if (glm::dot(cross, outward) > 0.0f) {
            std::swap(b, c);
        }
        indices.insert(indices.end(), {a, b, c});
    }

    // The corners must go round the outline, in either direction, because the quad is split along
    // a-c. If one edge has collapsed, one triangle is dropped and the other still fills the shape.
    void QuadOf(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // Moves both lists out, so a Builder makes one mesh.
    std::shared_ptr<const Mesh> Build(std::string name) {
        return std::make_shared<const Mesh>(std::move(name), std::move(vertices),
                                            std::move(indices));
    }
};

// The grid coordinates along one axis of a (rounded) box of half-size `half`: the two faces
// and, when rounded, `segments` steps around each rim.
std::vector<float> AxisStops(float half, float radius, int segments) {
    std::vector<float> stops;
    if (radius <= 0.0f) {
        return {-half, half};
    }
    // Cosine on the low side and sine on the high side keep the stops ascending. Half 1, radius
    // 0.25 and 2 segments give about -1, -0.93, -0.75, 0.75, 0.93, 1. With the radius equal to
    // half, the two middle stops meet and Triangle drops the strip between them.
    const float inner = half - radius;
    for (int k = 0; k <= segments; ++k) {
        const float angle =
            glm::half_pi<float>() * static_cast<float>(k) / static_cast<float>(segments);
        stops.push_back(-inner - radius * std::cos(angle));
    }
    for (int k = 0; k <= segments; ++k) {
        const float angle =
            glm::half_pi<float>() * static_cast<float>(k) / static_cast<float>(segments);
        stops.push_back(inner + radius * std::sin(angle));
    }
    return stops;
}

std::shared_ptr<const Mesh> BuildBox(const char* name, glm::vec3 size, float radius, int segments) {
    const glm::vec3 half = glm::max(size, glm::vec3(kMinSide)) * 0.5f;
    // A radius above the smallest half-side would make `inner` negative and cross the limits of
    // the clamp below.
    radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    const glm::vec3 inner = half - glm::vec3(radius);
    const std::array<std::vector<float>, 3> stops{AxisStops(half.x, radius, segments),
                                                  AxisStops(half.y, radius, segments),
                                                  AxisStops(half.z, radius, segments)};
    // u along the longest side, v along the next.
    std::array<int, 3> order{0, 1, 2};
    // A 10 x 0.5 x 2 box gets u along x and v along z.
    std::sort(order.begin(), order.end(), [&](int a, int b) { return half[a] > half[b]; });
    const int uAxis = order[0];
    const int vAxis = order[1];

    Builder out;
    // Each of the six faces gets its own vertices, so a sharp box has 24 of them and flat shading
    // up to its edges.
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            const int b = (axis + 1) % 3;
            const int c = (axis + 2) % 3;
            glm::vec3 faceNormal(0.0f);
            faceNormal[axis] = sign;
            const std::size_t rowLength = stops[static_cast<std::size_t>(c)].size();
            const std::uint32_t first = static_cast<std::uint32_t>(out.vertices.size());
            for (float sb : stops[static_cast<std::size_t>(b)]) {
                for (float sc : stops[static_cast<std::size_t>(c)]) {
                    glm::vec3 p(0.0f);
                    p[axis] = sign * half[axis];
                    p[b] = sb;
                    p[c] = sc;
                    // `core` is the nearest point of the inner box, and the vertex is placed one
                    // radius away from it towards the flat grid point. With half 1 and radius
                    // 0.25, corner (1, 1, 1) has its core at 0.75 on each axis, a normal of about
                    // 0.577 each and ends at about 0.894 each. Over the flat middle of a face only
                    // the face's axis differs, so the point stays where it was.
                    const glm::vec3 core = glm::clamp(p, -inner, inner);
                    const glm::vec3 offset = p - core;
                    const float length = glm::length(offset);
                    // With radius 0 the core is the point itself and the offset has no direction,
                    // so the face normal is used.
                    const glm::vec3 normal = length > 0.0f ? offset / length : faceNormal;
                    const glm::vec3 position = core + normal * radius;
                    // Measured across the whole box rather than per face: on a 10 m side, x = -5,
                    // 0 and 5 give u = 0, 0.5 and 1. The kMinSide clamp keeps the divisors above
                    // zero.
                    const glm::vec2 uv((position[uAxis] + half[uAxis]) / (2.0f * half[uAxis]),
                                       (position[vAxis] + half[vAxis]) / (2.0f * half[vAxis]));
                    out.Add(position, normal, uv);
                }
            }
            const std::size_t rows = stops[static_cast<std::size_t>(b)].size();
            for (std::size_t i = 0; i + 1 < rows; ++i) {
                for (std::size_t j = 0; j + 1 < rowLength; ++j) {
                    // Rows follow the stops on axis b and columns those on axis c, matching the
                    // order the vertices were added in.
                    const auto at = [&](std::size_t r, std::size_t k) {
                        return first + static_cast<std::uint32_t>(r * rowLength + k);
                    };
                    out.QuadOf(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
                }
            }
        }
    }
    return out.Build(name);
}

// A ring of `segments` + 1 vertices (the seam doubled for uv) at height y.
std::uint32_t Ring(Builder& out, float ringRadius, float y, glm::vec3 normalScale, float normalY,
                   float v, int segments) {
    const std::uint32_t first = static_cast<std::uint32_t>(out.vertices.size());
    for (int s = 0; s <= segments; ++s) {
        const float u = static_cast<float>(s) / static_cast<float>(segments);
        const float angle = glm::two_pi<float>() * u;
        const glm::vec3 around(std::cos(angle), 0.0f, std::sin(angle));
        // normalScale (1, 1, 1) with normalY 0 gives the outward normal of a wall, scale 0 with
        // normalY 1 or -1 a flat cap, and sine with cosine a sphere. Both must not be zero at
        // once, or there is nothing to normalise.
        const glm::vec3 normal =
            glm::normalize(around * normalScale + glm::vec3(0.0f, normalY, 0.0f));
        out.Add(around * ringRadius + glm::vec3(0.0f, y, 0.0f), normal, glm::vec2(u, v));
    }
    return first;
}

// Both rings need `segments` + 1 vertices: the last quad ends on the doubled seam vertex instead
// of wrapping to the first. Which ring is the higher one does not matter, as Triangle settles the
// winding.
void JoinRings(Builder& out, std::uint32_t lower, std::uint32_t upper, int segments) {
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        out.QuadOf(lower + s, lower + s + 1, upper + s + 1, upper + s);
    }
}

// A hemisphere or sphere band: rings from polar angle `from` to `to` (radians from +y),
// centred at height `centreY`.
std::uint32_t SphereBand(Builder& out, float radius, float centreY, float from, float to, int steps,
                         int segments, float vFrom, float vTo, std::uint32_t previous,
                         bool joinPrevious) {
    std::uint32_t last = previous;
    for (int r = 0; r <= steps; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(steps);
        const float polar = from + (to - from) * t;
        const float ringRadius = radius * std::sin(polar);
        const float y = centreY + radius * std::cos(polar);
        const std::uint32_t ring = Ring(out, ringRadius, y, glm::vec3(std::sin(polar)),
                                        std::cos(polar), vFrom + (vTo - vFrom) * t, segments);
        // The first ring has no predecessor in this band, so it is joined only when the caller
        // passes one in `previous`; otherwise that argument is ignored.
        if (r > 0 || joinPrevious) {
            JoinRings(out, last, ring, segments);
        }
        last = ring;
    }
    return last;
}

}  // namespace

std::shared_ptr<const Mesh> MeshBuilder::Box(glm::vec3 size) {
    // With radius 0 the segment count goes unused.
    return BuildBox("Box", size, 0.0f, 1);
}

std::shared_ptr<const Mesh> MeshBuilder::RoundedBox(glm::vec3 size, float cornerRadius,
                                                    int segments) {
    return BuildBox("RoundedBox", size, cornerRadius, std::max(segments, 1));
}

std::shared_ptr<const Mesh> MeshBuilder::Cylinder(float radius, float height, int segments) {
    radius = std::max(radius, kMinSide);
    height = std::max(height, kMinSide);
    segments = std::max(segments, kMinSegments);
    Builder out;
    const float top = height * 0.5f;
    // The wall has v = 0 at the bottom and 1 at the top, whereas spheres and capsules start with v
    // = 0 at the top pole.
    const std::uint32_t lower = Ring(out, radius, -top, glm::vec3(1.0f), 0.0f, 0.0f, segments);
    const std::uint32_t upper = Ring(out, radius, top, glm::vec3(1.0f), 0.0f, 1.0f, segments);
    JoinRings(out, lower, upper, segments);
    for (float sign : {-1.0f, 1.0f}) {
        const glm::vec3 normal(0.0f, sign, 0.0f);
        const std::uint32_t centre =
            out.Add(glm::vec3(0.0f, sign * top, 0.0f), normal, glm::vec2(0.5f));
        // The caps need a rim of their own, because the wall's vertices at the same positions
        // carry sideways normals.
        const std::uint32_t rim =
            Ring(out, radius, sign * top, glm::vec3(0.0f), sign, 0.0f, segments);
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            out.Triangle(centre, rim + s, rim + s + 1);
        }
    }
    return out.Build("Cylinder");
}

std::shared_ptr<const Mesh> MeshBuilder::Sphere(float radius, int segments, int rings) {
    radius = std::max(radius, kMinSide);
    segments = std::max(segments, kMinSegments);
    // A single step would join the two poles directly and leave no body; two steps put a ring at
    // the equator.
    rings = std::max(rings, 2);
    Builder out;
    // The ring at the top pole has radius 0, so each quad below it keeps just one triangle.
    SphereBand(out, radius, 0.0f, 0.0f, glm::pi<float>(), rings, segments, 0.0f, 1.0f, 0, false);
    return out.Build("Sphere");
}

std::shared_ptr<const Mesh> MeshBuilder::Capsule(float radius, float height, int segments,
                                                 int rings) {
    radius = std::max(radius, kMinSide);
    // The height includes both caps. At the minimum of two radii `reach` is 0 and the shape is a
    // sphere; radius 0.5 and height 2 give a reach of 0.5, with the top cap from y = 0.5 to 1.
    height = std::max(height, 2.0f * radius);
    segments = std::max(segments, kMinSegments);
    const int capSteps = std::max(rings / 2, 1);
    const float reach = height * 0.5f - radius;  // from the middle to each cap's centre
    Builder out;
    const std::uint32_t topRim = SphereBand(out, radius, reach, 0.0f, glm::half_pi<float>(),
                                            capSteps, segments, 0.0f, 0.5f, 0, false);
    // Joining this band's first ring to topRim makes the straight wall. Both rings have v = 0.5,
    // so v stays constant along the wall and only changes over the caps.
    SphereBand(out, radius, -reach, glm::half_pi<float>(), glm::pi<float>(), capSteps, segments,
               0.5f, 1.0f, topRim, true);
    return out.Build("Capsule");
}

std::shared_ptr<const Mesh> MeshBuilder::Quad(glm::vec2 size) {
    const glm::vec2 half = glm::max(size, glm::vec2(kMinSide)) * 0.5f;
    // The face looks towards -z, to a viewer looking along +z, and v = 0 is its top edge.
    const glm::vec3 normal(0.0f, 0.0f, -1.0f);
    Builder out;
    const std::uint32_t a = out.Add({-half.x, half.y, 0.0f}, normal, {0.0f, 0.0f});
    const std::uint32_t b = out.Add({half.x, half.y, 0.0f}, normal, {1.0f, 0.0f});
    const std::uint32_t c = out.Add({half.x, -half.y, 0.0f}, normal, {1.0f, 1.0f});
    const std::uint32_t d = out.Add({-half.x, -half.y, 0.0f}, normal, {0.0f, 1.0f});
    // The cross product of a, b, c points along -z like the normal, so Triangle stores a, c, b.
    out.QuadOf(a, b, c, d);
    return out.Build("Quad");
}

}  // namespace engine::render
