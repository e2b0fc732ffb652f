#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/engine/SceneTemplate.h"

namespace Kestrow::Pelloran::Themes {

// One colour theme (designer data). Only what the run reads is here so far: the platform
// templates and the colours.
struct Theme {
    std::string name;
    int ID = 0;
    glm::vec4 fogColor{1.0f};
    std::vector<std::shared_ptr<const engine::SceneTemplate>> stackObjects;
    std::vector<std::shared_ptr<const engine::SceneTemplate>> leftStackObjects;
    std::vector<std::shared_ptr<const engine::SceneTemplate>> rightStackObjects;
    glm::vec4 Color1{1.0f};
    glm::vec4 Color2{1.0f};
    glm::vec4 Color3{1.0f};
    glm::vec4 PlatformColor1{1.0f};
    glm::vec4 PlatformColor2{1.0f};
};

}  // namespace Kestrow::Pelloran::Themes
