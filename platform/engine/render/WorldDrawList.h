#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/render/TextureData.h"

namespace engine::render {

// World-space geometry that is rebuilt every frame (particles, trails, sprites): positions in
// world metres, uv 0..1 with v = 0 at the top row of the texture, straight RGBA colour 0..1.
struct WorldVertex {
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

enum class BlendMode { Alpha, Additive };

// One run of triangles with one texture (none: the vertex colour alone) and one blend mode.
// Drawn after the opaque world, depth-tested against it but not writing depth, with fog
// unless `fog` is off, in the order the commands were added.
struct WorldDrawCommand {
    const TextureData* texture = nullptr;
    BlendMode blend = BlendMode::Alpha;
    bool fog = true;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// Cleared and refilled each frame; it keeps its capacity, so a steady frame does not allocate.
struct WorldDrawList {
    std::vector<WorldVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<WorldDrawCommand> commands;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

}  // namespace engine::render
