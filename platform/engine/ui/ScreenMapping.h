#pragma once

#include <algorithm>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "platform/engine/render/Screen.h"

namespace engine::ui {

// How reference pixels (1080x1920, origin bottom left, y up) land in the window (origin top
// left, y down): one uniform scale onto the letterboxed game rectangle.
struct ScreenMapping {
    float scale = 1.0f;       // window pixels per reference pixel
    glm::vec2 gameMin{0.0f};  // window pixels
    float pixelScale = 1.0f;  // drawable pixels per window pixel

    static ScreenMapping From(const render::Viewport& viewport) {
        ScreenMapping mapping;
        const glm::vec2 ratio = viewport.gameSize / render::Screen::kReferenceSize;
        mapping.scale = std::max(std::min(ratio.x, ratio.y), kMinimumScale);
        mapping.gameMin = viewport.gameMin;
        mapping.pixelScale = viewport.pixelScale > 0.0f ? viewport.pixelScale : 1.0f;
        return mapping;
    }

    glm::vec2 ToWindow(glm::vec2 reference) const noexcept {
        return {gameMin.x + reference.x * scale,
                gameMin.y + (render::Screen::kReferenceSize.y - reference.y) * scale};
    }
    glm::vec2 ToReference(glm::vec2 window) const noexcept {
        return {(window.x - gameMin.x) / scale,
                render::Screen::kReferenceSize.y - (window.y - gameMin.y) / scale};
    }
    // The same map as a matrix on homogeneous 2D points.
    glm::mat3 Matrix() const noexcept {
        glm::mat3 m(1.0f);
        m[0][0] = scale;
        m[1][1] = -scale;
        m[2][0] = gameMin.x;
        m[2][1] = gameMin.y + render::Screen::kReferenceSize.y * scale;
        return m;
    }
    // Drawable pixels per reference pixel: the size glyphs are rasterised at.
    float drawScale() const noexcept { return scale * pixelScale; }

    // A window of zero size still maps somewhere finite.
    static constexpr float kMinimumScale = 1e-4f;
};

}  // namespace engine::ui
