#pragma once

#include <glm/vec3.hpp>

namespace engine::render {

// What the world effects need of the camera they are drawn for: where it stands and its
// axes, all in world space. Billboards take the camera's right and up as their own, so
// they lie in a plane parallel to the screen; trails turn their strips towards `position`.
// The axes are unit length and at right angles (LookingAlong makes them so).
struct CameraView {
    glm::vec3 position{0.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};

    // A camera at `position` looking along `forward`, its up as close to `worldUp` as the
    // direction allows (y up, x right, z away from the camera). A forward along `worldUp`
    // borrows +z as the up hint instead.
    static CameraView LookingAlong(glm::vec3 position, glm::vec3 forward,
                                   glm::vec3 worldUp = glm::vec3(0.0f, 1.0f, 0.0f));
};

}  // namespace engine::render
