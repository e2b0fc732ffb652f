/*
 * Fits the fixed reference picture into a window of another shape and keeps one process-wide
 * result, which SetViewport replaces whole and viewport() hands out by reference.
 */
#include "platform/engine/render/Screen.h"

#include <algorithm>

#include <glm/common.hpp>

namespace engine::render {

namespace {

Viewport& CurrentViewport() {
    static Viewport viewport;
    return viewport;
}

}  // namespace

Viewport Viewport::Letterboxed(glm::vec2 windowSize, float pixelScale) {
    Viewport out;
    out.windowSize = glm::max(windowSize, glm::vec2(1.0f));
    out.pixelScale = pixelScale > 0.0f ? pixelScale : 1.0f;
    // The tighter axis wins: a 1080x1080 window gives min(1, 0.5625), so the picture is 607.5 wide
    // and starts at x 236.25.
    const float scale = std::min(out.windowSize.x / Screen::kReferenceSize.x,
                                 out.windowSize.y / Screen::kReferenceSize.y);
    out.gameSize = Screen::kReferenceSize * scale;
    out.gameMin = (out.windowSize - out.gameSize) * 0.5f;
    return out;
}

const Viewport& Screen::viewport() noexcept {
    return CurrentViewport();
}

void Screen::SetViewport(const Viewport& viewport) {
    CurrentViewport() = viewport;
}

void Screen::Reset() {
    CurrentViewport() = Viewport{};
}

}  // namespace engine::render
