#pragma once

#include <string_view>

namespace engine::render {

// The GLSL bodies of the renderer's programs, written once for GL 3.3 core and ES 3.0
// (GlProgram puts the version line in front). Attribute slots: 0 position, 1 normal, 2 uv,
// 3 colour.
struct GlShaderSources {
    static std::string_view MeshVertex();
    static std::string_view StandardFragment();
    static std::string_view BarFragment();
    static std::string_view UnlitFragment();
    static std::string_view SkyVertex();
    static std::string_view SkyFragment();
    static std::string_view WorldVertex();
    static std::string_view WorldFragment();
    static std::string_view UiVertex();
    static std::string_view UiFragment();
};

}  // namespace engine::render
