#pragma once

#include <glm/vec3.hpp>

#include "platform/engine/math/RandomStream.h"

namespace engine::render {

enum class ParticleShapeType {
    Sphere,      // every direction, from inside the sphere (or its surface)
    Hemisphere,  // the upper half (+y) of the sphere
    Cone,        // upwards (+y) from a disc in the x-z plane, spreading out to `angle`
    Circle,      // outwards in the x-z plane from a disc; from its rim: a ring
};

// Where a particle starts and which way it goes, in the emitter's own space. The disc of
// the cone and of the circle lies flat in the emitter's x-z plane, so a ring bursts
// around a bar unless the emitter is turned.
struct ParticleShape {
    struct Emission {
        glm::vec3 position{0.0f};               // metres from the emitter
        glm::vec3 direction{0.0f, 1.0f, 0.0f};  // unit length
    };

    ParticleShapeType type = ParticleShapeType::Cone;
    float radius = 1.0f;  // metres; 0 emits from the emitter's centre
    float angle = 25.0f;  // the cone's spread from its axis at the rim, degrees (0..89)
    // From the surface of a sphere or hemisphere, the rim of a circle or of a cone's base.
    bool emitFromEdge = false;

    // Uniform over the shape's volume (or edge). Always the same number of draws for a
    // given type, so a seed gives one sequence of particles.
    Emission Emit(RandomStream& random) const;
};

}  // namespace engine::render
