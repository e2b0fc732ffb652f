/*
 * Opens an SDL window with an OpenGL context and turns SDL events into window state. Create starts
 * video, sets the context attributes, makes the window and then the context, and publishes the
 * first viewport; once the object exists, a failed step cleans up through its destructor. Later
 * resizes and fullscreen changes lead back to UpdateViewport, which passes the window's size and
 * pixel scale to Screen. Quit requests and focus are only recorded as flags for the owner to poll.
 */
#include "platform/engine/render/Window.h"

#include <cstring>

#include "platform/engine/Log.h"
#include "platform/engine/render/Screen.h"

namespace engine::render {

namespace {

constexpr int kDepthBits = 24;

using WindowResult = RenderResult<std::unique_ptr<Window>>;

// Reads SDL's error text while the result is being built, before the caller's unique_ptr destroys
// a half-made window and further SDL calls can replace that text.
WindowResult Fail(const std::string& what) {
    return WindowResult::Failure(what + " (" + SDL_GetError() + ")");
}

// Has to run before SDL_CreateWindow: SDL picks the window's pixel format from the depth and
// double-buffer attributes, and the context takes its profile and version from them.
void AskForContext(GlApi api) {
    if (api == GlApi::Es30) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, kDepthBits);
}

bool IsFullscreenKey(const SDL_KeyboardEvent& key) {
    // A held key sends repeats, which would flip the mode back and forth until it is released.
    if (key.repeat != 0) {
        return false;
    }
    const bool enter = key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER;
    return key.keysym.sym == SDLK_F11 || (enter && (key.keysym.mod & KMOD_ALT) != 0);
}

}  // namespace

WindowResult Window::Create(const WindowOptions& options) {
    if (options.offscreen) {
        // The driver hint is read only when video starts, so if video already runs on another
        // driver, setting it now would change nothing.
        const char* current = SDL_GetCurrentVideoDriver();
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && current != nullptr &&
            std::strcmp(current, "offscreen") != 0) {
            return WindowResult::Failure(std::string("video already runs on the '") + current +
                                         "' driver; an offscreen window needs 'offscreen'");
        }
        // Asked for by the caller (a screenshot, an image test): over any SDL_VIDEODRIVER.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    } else if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        // An earlier offscreen window's choice must not outlive it: back to SDL's own pick.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return Fail("cannot start video: no display");
    }
    // Made straight after video starts, so that each later return, good or bad, has exactly one
    // SDL_QuitSubSystem in the destructor to match the init above.
    std::unique_ptr<Window> window(new Window());
    window->api_ = options.api;
    AskForContext(options.api);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (options.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if (options.highDpi) {
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    }
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    const int width = options.width > 0 ? options.width : WindowOptions::kDefaultWidth;
    const int height = options.height > 0 ? options.height : WindowOptions::kDefaultHeight;
    window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (window->window_ == nullptr) {
        return Fail("cannot open a window");
    }
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (window->context_ == nullptr) {
        return Fail(options.api == GlApi::Es30 ? "no OpenGL ES 3.0 context"
                                               : "no OpenGL 3.3 core context");
    }
    if (SDL_GL_MakeCurrent(window->window_, window->context_) != 0) {
        return Fail("cannot make the OpenGL context current");
    }
    // Not every driver lets us choose (a virtual X server does not); the default is fine.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    // The creation flags already applied the mode, so the flag is stored directly; without it the
    // first toggle would ask for fullscreen again.
    window->fullscreen_ = options.fullscreen;
    window->UpdateViewport();
    return WindowResult(std::move(window));
}

// Undoes Create in reverse: context, window, then video. Either pointer may still be null when
// Create failed part way.
Window::~Window() {
    if (context_ != nullptr) {
        SDL_GL_DeleteContext(context_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::size() const {
    glm::ivec2 out(0);
    SDL_GetWindowSize(window_, &out.x, &out.y);
    return out;
}

glm::ivec2 Window::drawableSize() const {
    glm::ivec2 out(0);
    SDL_GL_GetDrawableSize(window_, &out.x, &out.y);
    return out;
}

void Window::UpdateViewport() {
    const glm::ivec2 points = size();
    const glm::ivec2 pixels = drawableSize();
    // Drawable pixels per window point: 1080 pixels across 540 points give 2. A zero width on
    // either side falls back to 1 and avoids the division.
    const float scale = points.x > 0 && pixels.x > 0
                            ? static_cast<float>(pixels.x) / static_cast<float>(points.x)
                            : 1.0f;
    Screen::SetViewport(Viewport::Letterboxed(glm::vec2(points), scale));
}

void Window::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(window_, fullscreen ? Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP} : 0U) !=
        0) {
        Log::Warning("Cannot {} fullscreen: {}", fullscreen ? "enter" : "leave", SDL_GetError());
        // Leaves fullscreen_ at the old mode, so the next toggle tries the same change again.
        return;
    }
    fullscreen_ = fullscreen;
    UpdateViewport();
}

void Window::HandleOwn(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            quitRequested_ = true;
            break;
        case SDL_KEYDOWN:
            if (IsFullscreenKey(event.key)) {
                ToggleFullscreen();
            }
            break;
        case SDL_WINDOWEVENT:
            // Size, focus and close count only for this window; quit and key events above are
            // taken whatever window they name.
            if (event.window.windowID != SDL_GetWindowID(window_)) {
                break;
            }
            switch (event.window.event) {
                // One resize can send both events; the viewport is computed afresh from the
                // current size, so a second pass does no harm.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    UpdateViewport();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    hasFocus_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    hasFocus_ = false;
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    quitRequested_ = true;
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace engine::render
