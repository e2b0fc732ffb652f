#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// The game's rotation convention. Coordinates: y up, x right, z away from the camera
// (left-handed, as the game's designers think of the world). Euler angles are degrees
// (x, y, z): the rotation turns about z first, then about x, then about y, so yaw (y) is
// applied last, about the world's vertical axis:
//
//     rotation = yaw(y) * pitch(x) * roll(z)
//
// Positive yaw turns +z (forward) towards +x (right): yaw 90 faces +x. Positive pitch
// turns forward down (+z towards -y); positive roll turns +x towards +y.
glm::quat EulerToQuaternion(glm::vec3 degrees);

// The inverse, each angle in [0, 360). At pitch ±90 (where yaw and roll turn about the same
// axis) roll reads 0 and yaw carries the whole turn.
glm::vec3 QuaternionToEuler(const glm::quat& rotation);

// An angle in degrees brought into [0, 360).
float WrapDegrees(float degrees);

}  // namespace engine
