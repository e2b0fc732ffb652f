#pragma once

namespace engine::render {

// Which OpenGL a context speaks: desktop 3.3 core, or ES 3.0 (phones, the web). The shaders
// are one source for both; only the first lines differ.
enum class GlApi { Core33, Es30 };

}  // namespace engine::render
