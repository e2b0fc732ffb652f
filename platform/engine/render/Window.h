#pragma once

#include <memory>
#include <string>

#include <SDL.h>
#include <glm/vec2.hpp>

#include "platform/engine/render/GlApi.h"
#include "platform/engine/render/RenderResult.h"

namespace engine::render {

struct WindowOptions {
    static constexpr int kDefaultWidth = 540;  // half the portrait reference screen
    static constexpr int kDefaultHeight = 960;

    std::string title = "Pelloran";
    int width = kDefaultWidth;  // window points
    int height = kDefaultHeight;
    bool fullscreen = false;  // desktop fullscreen (the desktop's resolution, no mode change)
    bool resizable = true;
    bool highDpi = true;
    // SDL's "offscreen" video driver over EGL: a real GL context and no display at all.
    bool offscreen = false;
    GlApi api = GlApi::Core33;
    bool vsync = true;
};

// The game's window with its OpenGL context (current on the creating thread from Create on).
// Whenever it opens or changes size it sets Screen's viewport (the letterboxed game rectangle
// and the drawable's pixel scale). F11 and Alt+Enter toggle desktop fullscreen.
//
// PollEvents pumps SDL's queue: the window handles its own events (size, fullscreen keys,
// close, focus) and then hands every event, its own included, to the handler (input
// translation lives elsewhere).
//
// One window at a time; main thread only. It must outlive anything that draws with its
// context (the renderer, and so the engine it is installed on).
class Window {
  public:
    // Fails with one plain sentence when there is no display, no GL of the asked-for kind, or
    // SDL cannot start.
    static RenderResult<std::unique_ptr<Window>> Create(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    template <typename Handler>
    void PollEvents(Handler&& handler) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            HandleOwn(event);
            handler(static_cast<const SDL_Event&>(event));
        }
    }
    // As above, for a caller that only needs the window's own handling.
    void PollEvents() {
        PollEvents([](const SDL_Event&) {});
    }
    // The window's reaction to one event, for events that arrive another way (tests).
    void HandleOwn(const SDL_Event& event);

    void SwapBuffers();
    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    bool fullscreen() const noexcept { return fullscreen_; }

    bool quitRequested() const noexcept { return quitRequested_; }
    void RequestQuit() noexcept { quitRequested_ = true; }
    bool hasFocus() const noexcept { return hasFocus_; }

    glm::ivec2 size() const;          // window points
    glm::ivec2 drawableSize() const;  // pixels
    GlApi api() const noexcept { return api_; }
    SDL_Window* sdlWindow() const noexcept { return window_; }

  private:
    Window() = default;
    void UpdateViewport();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GlApi api_ = GlApi::Core33;
    bool fullscreen_ = false;
    bool quitRequested_ = false;
    bool hasFocus_ = true;
};

}  // namespace engine::render
