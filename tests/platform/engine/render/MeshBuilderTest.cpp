/*
 * Builds one mesh of each shape, including awkward sizes, and checks its geometry: unit normals,
 * expected bounds, no holes, and triangles that face outwards. Shapes() is the shared table, and
 * two tests walk it; a shape marked as not closed skips the hole check and gets a fixed outward
 * direction. Two further tests cover the rounded box's flat faces and texture coordinates, and
 * what a mesh does with a broken index list.
 */
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshBuilder.h"

namespace rendertest {
namespace {

using engine::render::Mesh;
using engine::render::MeshBuilder;

// The mesh is made by a function and not stored, so it is built inside the test, where a failure
// carries the shape's name. Shapes are centred on the origin, which the outward check relies on.
struct ShapeCase {
    std::string name;
    std::function<std::shared_ptr<const Mesh>()> build;
    glm::vec3 expectedMin;
    glm::vec3 expectedMax;
    bool closed;
};

// Positions rounded to a tenth of a millimetre, so seams made of separate vertices match.
using Key = std::tuple<long, long, long>;
// Rounds each coordinate to a whole number of grid steps, for example 0.5 to 5000. Whole numbers
// also make -0.0 and 0.0 the same key, and give the map an exact order.
Key KeyOf(glm::vec3 p) {
    constexpr float kGrid = 1e4f;
    return {std::lround(p.x * kGrid), std::lround(p.y * kGrid), std::lround(p.z * kGrid)};
}

std::vector<ShapeCase> Shapes() {
    return {
        {"box",
         [] {
             return MeshBuilder::Box({2, 1, 10});
         },
         {-1, -0.5f, -5},
         {1, 0.5f, 5},
         true},
        {"rounded bar",
         [] {
             return MeshBuilder::RoundedBox({2, 1, 10}, 0.15f, 3);
         },
         {-1, -0.5f, -5},
         {1, 0.5f, 5},
         true},
        {"rounded, radius past half the side",
         [] {
             return MeshBuilder::RoundedBox({1, 1, 1}, 3.0f, 4);
         },
         {-0.5f, -0.5f, -0.5f},
         {0.5f, 0.5f, 0.5f},
         true},
        {"rounded, no segments",
         [] {
             return MeshBuilder::RoundedBox({1, 2, 3}, 0.2f, 0);
         },
         {-0.5f, -1, -1.5f},
         {0.5f, 1, 1.5f},
         true},
        {"cylinder",
         [] { return MeshBuilder::Cylinder(0.5f, 2.0f, 16); },
         {-0.5f, -1, -0.5f},
         {0.5f, 1, 0.5f},
         true},
        {"sphere",
         [] { return MeshBuilder::Sphere(0.5f, 16, 8); },
         {-0.5f, -0.5f, -0.5f},
         {0.5f, 0.5f, 0.5f},
         true},
        {"capsule",
         [] { return MeshBuilder::Capsule(0.5f, 2.0f, 12, 8); },
         {-0.5f, -1, -0.5f},
         {0.5f, 1, 0.5f},
         true},
        {"capsule shorter than its caps",
         [] { return MeshBuilder::Capsule(0.5f, 0.2f, 12, 8); },
         {-0.5f, -0.5f, -0.5f},
         {0.5f, 0.5f, 0.5f},
         true},
        {"quad",
         [] {
             return MeshBuilder::Quad({2, 1});
         },
         {-1, -0.5f, 0},
         {1, 0.5f, 0},
         false},
    };
}

TEST(MeshBuilderTest, ShapesHaveUnitNormalsTheirBoundsAndNoHoles) {
    for (const ShapeCase& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        const std::shared_ptr<const Mesh> mesh = shape.build();
        // Stops here if there are no triangles, since the checks that follow would pass on an
        // empty mesh without having tested anything.
        ASSERT_FALSE(mesh->indices().empty());
        ASSERT_EQ(mesh->indices().size() % 3, 0u);
        for (const auto& vertex : mesh->vertices()) {
            EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f);
            EXPECT_GE(vertex.uv.x, -1e-5f);
            EXPECT_LE(vertex.uv.x, 1.0f + 1e-5f);
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(mesh->bounds().min()[axis], shape.expectedMin[axis], 1e-4f);
            EXPECT_NEAR(mesh->bounds().max()[axis], shape.expectedMax[axis], 1e-4f);
        }
        // An open sheet has a rim whose edges belong to one triangle only, so the pairing below
        // cannot hold for it.
        if (!shape.closed) {
            continue;
        }
        // Closed and consistently wound: every directed edge a->b has a partner b->a.
        std::map<std::pair<Key, Key>, int> edges;
        const auto& v = mesh->vertices();
        const auto& idx = mesh->indices();
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            for (int e = 0; e < 3; ++e) {
                const Key a = KeyOf(v[idx[t + static_cast<std::size_t>(e)]].position);
                // The remainder closes the triangle: corner 2 is followed by corner 0.
                const Key b = KeyOf(v[idx[t + static_cast<std::size_t>((e + 1) % 3)]].position);
                ++edges[{a, b}];
            }
        }
        int unmatched = 0;
        for (const auto& [edge, count] : edges) {
            const auto back = edges.find({edge.second, edge.first});
            // Counts are compared, not just presence, so an edge used twice one way and once the
            // other is caught. A missing triangle leaves unpaired edges, and a flipped one repeats
            // its neighbours' direction.
            if (back == edges.end() || back->second != count) {
                ++unmatched;
            }
        }
        EXPECT_EQ(unmatched, 0);
    }
}

// Seen from outside, every triangle turns counter-clockwise on screen; in our left-handed
// world that is a cross product pointing inwards, towards the centre of these convex shapes.
TEST(MeshBuilderTest, TrianglesFaceOutwards) {
    for (const ShapeCase& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        const std::shared_ptr<const Mesh> mesh = shape.build();
        const auto& v = mesh->vertices();
        const auto& idx = mesh->indices();
        int wrong = 0;
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            const glm::vec3 a = v[idx[t]].position;
            const glm::vec3 b = v[idx[t + 1]].position;
            const glm::vec3 c = v[idx[t + 2]].position;
            // For a convex shape around the origin, the middle of a triangle is itself an outward
            // direction. The quad lies in the plane z = 0, where that would give no direction
            // along z, so its front is named: -z.
            const glm::vec3 outward = shape.closed ? (a + b + c) / 3.0f : glm::vec3(0, 0, -1);
            // Zero counts as wrong too, which also catches triangles that have collapsed to a line
            // or a point.
            if (glm::dot(glm::cross(b - a, c - a), outward) >= 0.0f) {
                ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(MeshBuilderTest, RoundedBoxKeepsFlatFacesAndRunsUAlongItsLength) {
    const auto bar = MeshBuilder::RoundedBox({2, 1, 10}, 0.15f, 3);
    int topCentre = 0;
    for (const auto& vertex : bar->vertices()) {
        // The flat part of the top face: the face's own normal, so it reads as one shade.
        if (std::abs(vertex.position.y - 0.5f) < 1e-5f && std::abs(vertex.position.x) < 0.851f &&
            std::abs(vertex.position.z) < 4.851f) {
            ++topCentre;
            EXPECT_NEAR(vertex.normal.y, 1.0f, 1e-5f);
        }
        // Holds for every vertex, corners and end faces included: z = -5 gives 0, the middle 0.5
        // and z = 5 gives 1.
        EXPECT_NEAR(vertex.uv.x, (vertex.position.z + 5.0f) / 10.0f, 1e-5f);
    }
    // Guards the loop: if no vertex matched the position test, the normals would have gone
    // unchecked.
    EXPECT_GT(topCentre, 0);
}

TEST(MeshBuilderTest, BrokenTrianglesMakeAnEmptyMeshAndOneLogLine) {
    engine::LogCapture capture;
    // Three vertices allow indices 0 to 2, so 3 is one too far. The next mesh has two indices,
    // which do not make a triangle. Each must drop all its indices and log one line, hence two
    // lines in the capture, which has to exist before both.
    const Mesh outOfRange("bad", {{}, {}, {}}, {0, 1, 3});
    const Mesh partial("partial", {{}, {}, {}}, {0, 1});
    EXPECT_TRUE(outOfRange.indices().empty());
    EXPECT_TRUE(partial.indices().empty());
    EXPECT_EQ(capture.Lines().size(), 2u);
    EXPECT_NE(Mesh("a", {}, {}).id(), Mesh("b", {}, {}).id());
}

}  // namespace
}  // namespace rendertest
