/*
 * Counts each frame without drawing it and has no picture to read back.
 */
#include "platform/engine/render/NullRenderer.h"

namespace engine::render {

void NullRenderer::Render(RenderWorld& /*world*/) {
    ++frames_;
}

bool NullRenderer::ReadFrame(RgbaImage& out) {
    out = RgbaImage{};
    return false;
}

}  // namespace engine::render
