#include "platform/engine/math/EulerAngles.h"

#include <cmath>

#include <glm/gtc/matrix_access.hpp>
#include <glm/mat3x3.hpp>

namespace engine {
namespace {

// Below this distance of |sin pitch| from 1 the pitch counts as straight up or down, where
// yaw and roll cannot be told apart.
constexpr float kGimbalLockMargin = 1e-6f;

constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};

}  // namespace

glm::quat EulerToQuaternion(glm::vec3 degrees) {
    const glm::vec3 radians = glm::radians(degrees);
    return glm::angleAxis(radians.y, kUp) * glm::angleAxis(radians.x, kRight) *
           glm::angleAxis(radians.z, kForward);
}

float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    // A tiny negative angle plus 360 rounds to 360 in float.
    if (wrapped >= 360.0f) {
        wrapped = 0.0f;
    }
    return wrapped;
}

glm::vec3 QuaternionToEuler(const glm::quat& rotation) {
    // With R = Ry * Rx * Rz and m(row, col): m(1,2) = -sin x, m(0,2) = sin y cos x,
    // m(2,2) = cos y cos x, m(1,0) = cos x sin z, m(1,1) = cos x cos z.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const auto at = [&m](int row, int column) { return m[column][row]; };
    const float sinPitch = glm::clamp(-at(1, 2), -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw = 0.0f;
    float roll = 0.0f;
    if (std::abs(sinPitch) < 1.0f - kGimbalLockMargin) {
        yaw = std::atan2(at(0, 2), at(2, 2));
        roll = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Roll 0: m(0,0) = cos y, m(2,0) = -sin y.
        yaw = std::atan2(-at(2, 0), at(0, 0));
    }
    return {WrapDegrees(glm::degrees(pitch)), WrapDegrees(glm::degrees(yaw)),
            WrapDegrees(glm::degrees(roll))};
}

}  // namespace engine
