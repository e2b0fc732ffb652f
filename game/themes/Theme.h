#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/engine/SceneTemplate.h"
#include "platform/engine/render/Material.h"

namespace Kestrow::Pelloran::Themes {

// One colour theme (designer data): the platform templates, the sky, the fog and the colours
// of the platforms and of the score.
struct Theme {
    std::string name;
    int ID = 0;
    // The sky material ("_TopColor", "_BottomColor"); none keeps the scene's sky.
    std::shared_ptr<engine::render::Material> skybox;
    glm::vec4 fogColor{1.0f};
    // Shared by every bar of the theme ("_Color1", "_Color2", "_UVOffset").
    std::shared_ptr<engine::render::Material> platformMaterial;
    std::vector<std::shared_ptr<const engine::SceneTemplate>> stackObjects;
    std::vector<std::shared_ptr<const engine::SceneTemplate>> leftStackObjects;
    std::vector<std::shared_ptr<const engine::SceneTemplate>> rightStackObjects;
    glm::vec4 scoreCounterColor{1.0f};
    glm::vec4 scoreCounterShadowColor{0.0f, 0.0f, 0.0f, 0.5f};
    // The theme's accent on the interface (tinted graphics) and the background of a level tile
    // already completed; both carry white text.
    glm::vec4 levelCompleteColor{0.24f, 0.50f, 0.45f, 1.0f};
    // The background of a level tile not yet completed.
    glm::vec4 levelIncompleteColor{0.42f, 0.36f, 0.58f, 1.0f};
    glm::vec4 Color1{1.0f};
    glm::vec4 Color2{1.0f};
    glm::vec4 Color3{1.0f};
    glm::vec4 PlatformColor1{1.0f};
    glm::vec4 PlatformColor2{1.0f};
    // The block the tower stands on: darker than the theme's bars and apart from the sky's
    // bottom, so the tower has a base of its own world rather than a grey plinth.
    glm::vec4 pedestalColor{0.45f, 0.33f, 0.50f, 1.0f};
};

}  // namespace Kestrow::Pelloran::Themes
