/*
 * Checks where particles start and which way they head for each emitter shape. Every case draws
 * many emissions from a fixed seed and tests common rules first, unit direction and distance
 * within the radius, then the rules of its own shape. Shapes are centred on the origin with +y as
 * their axis. A second test shows that the stream alone decides the sequence.
 */
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>

#include "platform/engine/render/fx/ParticleShape.h"

namespace fxtest {
namespace {

using engine::render::ParticleShape;
using engine::render::ParticleShapeType;

constexpr int kDraws = 1000;
constexpr float kTolerance = 1e-4f;

TEST(ParticleShapeTest, EmissionsStayInsideTheirShape) {
    struct Case {
        std::string name;
        ParticleShapeType type;
        float radius;
        float angle;
        bool edge;
    };
    const Case cases[] = {
        {"sphere", ParticleShapeType::Sphere, 2.0f, 0.0f, false},
        {"sphere shell", ParticleShapeType::Sphere, 2.0f, 0.0f, true},
        {"hemisphere", ParticleShapeType::Hemisphere, 1.5f, 0.0f, false},
        {"cone", ParticleShapeType::Cone, 0.5f, 30.0f, false},
        {"cone from a point", ParticleShapeType::Cone, 0.0f, 45.0f, false},
        {"circle", ParticleShapeType::Circle, 3.0f, 0.0f, false},
        {"ring", ParticleShapeType::Circle, 3.0f, 0.0f, true},
        {"negative radius is a point", ParticleShapeType::Sphere, -1.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleShape shape;
        shape.type = c.type;
        shape.radius = c.radius;
        shape.angle = c.angle;
        shape.emitFromEdge = c.edge;
        // A negative radius counts as zero, so all positions of that case must fall on the origin.
        const float radius = std::max(c.radius, 0.0f);
        engine::RandomStream stream(5);
        float widest = 0.0f;
        for (int i = 0; i < kDraws; ++i) {
            const ParticleShape::Emission e = shape.Emit(stream);
            ASSERT_NEAR(glm::length(e.direction), 1.0f, kTolerance);
            const float out = glm::length(e.position);
            ASSERT_LE(out, radius + kTolerance);
            // Tracks the farthest start, since the upper bound alone would also accept a shape
            // that emits only from its centre.
            widest = std::max(widest, out);
            if (c.edge) {
                ASSERT_NEAR(out, radius, kTolerance) << "on the edge";
            }
            switch (c.type) {
                case ParticleShapeType::Sphere:
                    break;
                case ParticleShapeType::Hemisphere:
                    ASSERT_GE(e.direction.y, 0.0f);
                    ASSERT_GE(e.position.y, 0.0f);
                    break;
                case ParticleShapeType::Cone: {
                    ASSERT_NEAR(e.position.y, 0.0f, kTolerance) << "from the base disc";
                    // Rounding can push y slightly above 1, where acos returns NaN, hence the min.
                    // The direction has unit length, so y is the cosine of its angle to the axis.
                    const float fromAxis = glm::degrees(std::acos(std::min(1.0f, e.direction.y)));
                    ASSERT_LE(fromAxis, c.angle + 0.01f);
                    break;
                }
                case ParticleShapeType::Circle:
                    ASSERT_NEAR(e.position.y, 0.0f, kTolerance);
                    ASSERT_NEAR(e.direction.y, 0.0f, kTolerance);
                    // At the centre there is no outward direction, and dividing by a length near
                    // zero would be meaningless.
                    if (out > kTolerance) {
                        ASSERT_NEAR(glm::dot(e.direction, e.position / out), 1.0f, kTolerance)
                            << "outwards";
                    }
                    break;
            }
        }
        // A circle of radius 3 must reach at least 2.85. For a point this is 0 >= 0 and holds
        // trivially.
        EXPECT_GE(widest, radius * 0.95f) << "the whole shape is used";
    }
}

TEST(ParticleShapeTest, ASeedGivesOneSequence) {
    ParticleShape shape;
    shape.type = ParticleShapeType::Hemisphere;
    engine::RandomStream a(99);
    engine::RandomStream b(99);
    // Exact equality is intended: two streams with the same seed feed the same arithmetic, so no
    // tolerance is needed.
    for (int i = 0; i < 50; ++i) {
        const ParticleShape::Emission first = shape.Emit(a);
        const ParticleShape::Emission second = shape.Emit(b);
        ASSERT_EQ(first.position, second.position);
        ASSERT_EQ(first.direction, second.direction);
    }
}

}  // namespace
}  // namespace fxtest
