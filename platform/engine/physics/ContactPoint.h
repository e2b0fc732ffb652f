#pragma once

#include <glm/vec3.hpp>

namespace engine {

// One point of a contact, in world space, as seen from the object receiving the message.
struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // unit, from the other object towards this one
    float separation = 0.0f;             // metres; negative while the shapes overlap
};

}  // namespace engine
