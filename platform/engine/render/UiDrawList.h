#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/render/TextureData.h"

namespace engine::ui {

// Positions are window pixels (origin top left, y down), as the pointer reports them; uv 0..1
// with v = 0 at the top row of the texture; colour is straight RGBA 0..1.
struct UiVertex {
    glm::vec2 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

// One run of triangles with one texture. No texture draws the vertex colour alone. A clip
// rectangle (window pixels, min and max corner) applies when `clip` is set, for scroll views.
struct UiDrawCommand {
    const render::TextureData* texture = nullptr;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    bool clip = false;
    glm::vec2 clipMin{0.0f};
    glm::vec2 clipMax{0.0f};
};

// Everything the UI shows this frame, back to front, drawn over the 3D world with alpha
// blending and no depth test. Cleared and refilled each frame; it keeps its capacity, so a
// steady frame does not allocate.
struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiDrawCommand> commands;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

}  // namespace engine::ui
