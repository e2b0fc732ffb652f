#pragma once

#include <glm/vec2.hpp>

namespace engine::render {

// Where the game's picture sits in the window. The game is laid out for a 1080x1920 portrait
// screen; a window of another shape shows it letterboxed: `gameMin`/`gameSize` is the largest
// 9:16 rectangle centred in the window, in window pixels (origin top left, y down, the units
// the pointer reports). `pixelScale` is drawable pixels per window pixel (2 on a high-DPI
// screen). Cameras render into the game rectangle and the UI canvas is laid out over it.
struct Viewport {
    glm::vec2 windowSize{1080.0f, 1920.0f};
    glm::vec2 gameMin{0.0f, 0.0f};
    glm::vec2 gameSize{1080.0f, 1920.0f};
    float pixelScale = 1.0f;

    // The letterboxed layout of the reference shape in a window of `windowSize` pixels.
    static Viewport Letterboxed(glm::vec2 windowSize, float pixelScale = 1.0f);
};

// The current viewport: the window sets it when it opens and on every resize; headless it is
// the reference screen. Main thread.
class Screen {
  public:
    static constexpr glm::vec2 kReferenceSize{1080.0f, 1920.0f};

    static const Viewport& viewport() noexcept;
    static void SetViewport(const Viewport& viewport);
    // Back to the reference screen (between tests).
    static void Reset();
};

}  // namespace engine::render
