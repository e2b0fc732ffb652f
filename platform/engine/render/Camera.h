#pragma once

#include <cstddef>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/fx/CameraView.h"

namespace engine::render {

// What a camera paints before the world: the sky gradient of the scene's settings, a solid
// colour, or nothing (a camera drawn over another keeps its picture and clears depth only).
enum class CameraClear { Sky, SolidColor, DepthOnly };

// A line in world space from `origin` along the unit vector `direction`.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A perspective camera at its object's pose, looking along the object's forward (+z), y up.
// It renders into the letterboxed game rectangle of the window (Screen::viewport()); cameras
// are drawn in ascending `depth`, ties in the order they became active.
//
// Screen points are window pixels of the game picture, origin at the window's top left and y
// down, the units the pointer and the UI use; a point's z is its distance in metres in front
// of the camera along its view direction (negative behind it).
class Camera final : public Component {
  public:
    float fieldOfView = 60.0f;   // degrees, vertical
    float nearClipPlane = 0.3f;  // metres
    float farClipPlane = 1000.0f;
    CameraClear clearFlags = CameraClear::Sky;
    glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    float depth = 0.0f;

    // Width over height of the game rectangle.
    static float Aspect(const Viewport& viewport);

    // GL clip space from camera space (right-handed, looking down -z) for the viewport's game
    // rectangle; bad designer values (a field of view out of (0, 180), clip planes out of
    // order) are clamped to something drawable.
    glm::mat4 projectionMatrix(const Viewport& viewport) const;
    glm::mat4 projectionMatrix() const { return projectionMatrix(Screen::viewport()); }
    // Camera space from world space, from the pose alone (scale is ignored).
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 viewProjectionMatrix(const Viewport& viewport) const {
        return projectionMatrix(viewport) * worldToCameraMatrix();
    }

    glm::vec3 WorldToScreenPoint(glm::vec3 world, const Viewport& viewport) const;
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const {
        return WorldToScreenPoint(world, Screen::viewport());
    }
    // The ray from the camera through a window point (window pixels, see above).
    Ray ScreenPointToRay(glm::vec2 windowPoint, const Viewport& viewport) const;
    Ray ScreenPointToRay(glm::vec2 windowPoint) const {
        return ScreenPointToRay(windowPoint, Screen::viewport());
    }

    // Position and axes, for the world effects that face the camera.
    CameraView view() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class RenderWorld;
    std::size_t registryIndex_ = static_cast<std::size_t>(-1);
};

}  // namespace engine::render
