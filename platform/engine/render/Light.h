#pragma once

#include <cstddef>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"

namespace engine::render {

// The scene's directional light: it shines along its object's forward (+z turned by the
// transform's rotation). Only the first light that became active lights the scene.
class Light final : public Component {
  public:
    glm::vec4 color{1.0f};
    float intensity = 0.55f;

    // Unit vector the light travels along, in world space.
    glm::vec3 direction() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class RenderWorld;
    std::size_t registryIndex_ = static_cast<std::size_t>(-1);
};

}  // namespace engine::render
