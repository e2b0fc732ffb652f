/*
 * Turns a camera's pose and lens settings into matrices and maps between world points and window
 * points. A world point passes through the view matrix, the projection and the divide by w, then
 * into the viewport's game rectangle with y turned over; ScreenPointToRay runs the same path
 * backwards. Enabling and disabling add the camera to the current RenderWorld and remove it.
 */
#include "platform/engine/render/Camera.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

#include "platform/engine/Transform.h"
#include "platform/engine/render/RenderWorld.h"

namespace engine::render {

namespace {

// Limits that keep a projection invertible whatever the designer typed.
constexpr float kMinFieldOfView = 1.0f;    // degrees
constexpr float kMaxFieldOfView = 179.0f;  // degrees
// A near plane at 0 would make the perspective matrix singular, and ScreenPointToRay has to invert
// it.
constexpr float kMinNear = 1e-3f;          // metres
constexpr float kMinDepthRange = 1e-2f;    // metres between the clip planes

// Our camera looks along +z; GL's camera space looks along -z.
const glm::mat4 kFlipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));

}  // namespace

float Camera::Aspect(const Viewport& viewport) {
    return viewport.gameSize.y > 0.0f ? viewport.gameSize.x / viewport.gameSize.y : 1.0f;
}

glm::mat4 Camera::projectionMatrix(const Viewport& viewport) const {
    const float fov = std::clamp(fieldOfView, kMinFieldOfView, kMaxFieldOfView);
    const float nearPlane = std::max(nearClipPlane, kMinNear);
    // Measured from the already limited near plane, so the order matters: near 5 and far 2 give a
    // far plane of 5.01.
    const float farPlane = std::max(farClipPlane, nearPlane + kMinDepthRange);
    return glm::perspective(glm::radians(fov), Aspect(viewport), nearPlane, farPlane);
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& pose = transform();
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), pose.position()) * glm::mat4_cast(pose.rotation());
    // The flip comes last, on camera space: a point 4 m ahead has z = 4 after the inverse and -4
    // after the flip.
    return kFlipZ * glm::inverse(cameraToWorld);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world, const Viewport& viewport) const {
    const glm::vec4 eye = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix(viewport) * eye;
    const float distance = -eye.z;
    // w is zero for a point in the camera's own plane, where the divide has no result; the middle
    // of the game area stands in. Points behind still get a window position, so callers must tell
    // them by their negative z.
    if (clip.w == 0.0f) {
        return glm::vec3(viewport.gameMin + viewport.gameSize * 0.5f, distance);
    }
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    const glm::vec2 window(viewport.gameMin.x + (ndc.x + 1.0f) * 0.5f * viewport.gameSize.x,
                           viewport.gameMin.y + (1.0f - ndc.y) * 0.5f * viewport.gameSize.y);
    return glm::vec3(window, distance);
}

Ray Camera::ScreenPointToRay(glm::vec2 windowPoint, const Viewport& viewport) const {
    // At least one unit each way, so an empty game area does not divide by zero.
    const glm::vec2 size = glm::max(viewport.gameSize, glm::vec2(1.0f));
    const glm::vec2 ndc((windowPoint.x - viewport.gameMin.x) / size.x * 2.0f - 1.0f,
                        1.0f - (windowPoint.y - viewport.gameMin.y) / size.y * 2.0f);
    const glm::mat4 inverse = glm::inverse(viewProjectionMatrix(viewport));
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    // Unprojected points are homogeneous and need their own divide by w. The ray then starts on
    // the near plane, not at the camera's position.
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    const glm::vec3 direction = glm::vec3(farPoint) - glm::vec3(nearPoint);
    const float length = glm::length(direction);
    const Transform& pose = transform();
    return Ray{glm::vec3(nearPoint), length > 0.0f ? direction / length : pose.forward()};
}

CameraView Camera::view() const {
    const Transform& pose = transform();
    const glm::mat3 axes = glm::mat3_cast(pose.rotation());
    return CameraView{pose.position(), axes[0], axes[1], axes[2]};
}

void Camera::OnEnable() {
    if (RenderWorld* world = RenderWorld::Current()) {
        world->AddCamera(*this);
    }
}

void Camera::OnDisable() {
    if (RenderWorld* world = RenderWorld::Current()) {
        world->RemoveCamera(*this);
    }
}

}  // namespace engine::render
