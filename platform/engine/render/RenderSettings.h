#pragma once

#include <memory>

#include <glm/vec4.hpp>

#include "platform/engine/render/Material.h"

namespace engine::render {

// The look of the whole scene, changed at run time by the game (the theme sets the colours,
// the camera code widens the fog as it pulls out). Colours are straight RGBA 0..1; fog
// distances are metres along the camera's view direction, linear from no fog at
// `fogStartDistance` to all fog at `fogEndDistance`.
struct RenderSettings {
    glm::vec4 ambientColor{1.0f};
    float ambientIntensity = 0.6f;

    bool fog = true;
    glm::vec4 fogColor{0.55f, 0.62f, 0.78f, 1.0f};
    float fogStartDistance = 20.0f;
    float fogEndDistance = 80.0f;

    // The sky behind everything, top of the game picture to its bottom; a sky material, when
    // set, gives them instead ("_TopColor", "_BottomColor"), as a theme's skybox does.
    glm::vec4 skyTopColor{0.30f, 0.45f, 0.80f, 1.0f};
    glm::vec4 skyBottomColor{0.60f, 0.70f, 0.90f, 1.0f};
    std::shared_ptr<Material> skyMaterial;

    glm::vec4 SkyTop() const {
        return skyMaterial != nullptr ? skyMaterial->GetColor("_TopColor") : skyTopColor;
    }
    glm::vec4 SkyBottom() const {
        return skyMaterial != nullptr ? skyMaterial->GetColor("_BottomColor") : skyBottomColor;
    }
};

}  // namespace engine::render
