#include "app/WindowedGame.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include <SDL.h>

#include "app/GameSession.h"
#include "app/Presentation.h"
#include "platform/audio/Audio.h"
#include "platform/audio/OpenAlAudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EventInputSource.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/ManualClock.h"
#include "platform/engine/SystemClock.h"
#include "platform/engine/input/FocusPause.h"
#include "platform/engine/input/SdlInputTranslator.h"
#include "platform/engine/render/GlRenderer.h"
#include "platform/engine/render/Window.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/SdlRumbleHapticsBackend.h"

namespace Kestrow::Pelloran::App {
namespace {

constexpr int kFailure = 1;
// The screenshot's clock, as the headless one: the same seed gives the same picture.
constexpr double kScreenshotFrameSeconds = 1.0 / 60.0;

void PrintError(const std::string& text) {
    std::fprintf(stderr, "pelloran: %s\n", text.c_str());
}

engine::render::WindowOptions WindowFor(const Options& options, bool offscreen) {
    engine::render::WindowOptions window;
    if (options.window) {
        window.width = options.window->width;
        window.height = options.window->height;
    }
    window.fullscreen = options.fullscreen;
    window.offscreen = offscreen;
    return window;
}

// The window with its renderer, or null with the reason printed.
struct Display {
    std::unique_ptr<engine::render::Window> window;
    std::unique_ptr<engine::render::GlRenderer> renderer;
};

// SDL falls back to drivers that draw nowhere when it finds no display; a window there would
// play unseen and unheard for ever.
// Asked before anything opens, so a machine without a display never loads a GL driver.
bool ShowsOnADisplay() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool shows = driver != nullptr && std::string_view(driver) != "offscreen" &&
                       std::string_view(driver) != "dummy";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return shows;
}

bool OpenDisplay(const Options& options, bool offscreen, Display& out) {
    if (!offscreen && !ShowsOnADisplay()) {
        PrintError(
            "there is no display to open the game's window on. Play without one with "
            "--headless --autoplay, or render frames to a picture with --screenshot FILE.");
        return false;
    }
    auto window = engine::render::Window::Create(WindowFor(options, offscreen));
    if (!window) {
        if (offscreen) {
            PrintError("cannot render offscreen: " + window.Error());
        } else {
            PrintError("cannot open a window: " + window.Error() +
                       ". Without a display, play with --headless --autoplay, or render "
                       "frames with --screenshot FILE.");
        }
        return false;
    }
    engine::render::Window* opened = window.Value().get();
    std::function<void()> present;
    if (!offscreen) {
        present = [opened] { opened->SwapBuffers(); };
    }
    auto renderer = engine::render::GlRenderer::Create(opened->api(), std::move(present));
    if (!renderer) {
        PrintError("cannot draw: " + renderer.Error());
        return false;
    }
    out.window = std::move(window.Value());
    out.renderer = std::move(renderer.Value());
    return true;
}

}  // namespace

int RunWindowed(const Options& options, std::uint64_t seed) {
    Display display;
    if (!OpenDisplay(options, false, display)) {
        return kFailure;
    }
    engine::render::Window& window = *display.window;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        engine::Log::Warning("gamepads are off: {}", SDL_GetError());
    }
    audio::OpenAlAudioBackend::InstallForDefaultDevice();

    int status = 0;
    {
        engine::Engine engine(std::make_unique<engine::SystemClock>());
        InstallPresentation(engine, std::move(display.renderer));
        std::string error;
        const RunDriver::StartMode start =
            options.autoplaySkill ? RunDriver::StartMode::AtOnce : RunDriver::StartMode::OnTap;
        // The bot, when asked, is installed by the session; the player's events come in only
        // without it.
        engine::input::SdlInputTranslator translator;
        engine::EventInputSource* events = nullptr;
        if (!options.autoplaySkill) {
            events = &engine::Input::Install(std::make_unique<engine::EventInputSource>());
        }
        haptics::Haptics::SetBackend(
            std::make_unique<haptics::SdlRumbleHapticsBackend>(translator.GamepadsHandle()));
        const RunDriver* driver = LoadGameSession(engine, options, seed, start, error);
        if (driver == nullptr) {
            PrintError(error);
            status = kFailure;
        } else {
            engine::input::FocusPause focusPause;
            engine::EventInputSource ignored;
            while (!window.quitRequested()) {
                const glm::vec2 size(window.size());
                window.PollEvents([&](const SDL_Event& event) {
                    translator.Translate(event, size, events != nullptr ? *events : ignored);
                });
                focusPause.SetWindowFocused(window.hasFocus());
                engine.Tick();
                // Until the menus answer the back key, it closes the game.
                if (engine::Input::GetBackKeyDown()) {
                    window.RequestQuit();
                }
            }
        }
        engine::Input::SetSource(nullptr);
        haptics::Haptics::SetBackend(nullptr);
    }
    audio::Audio::SetBackend(nullptr);
    return status;
}

int RunScreenshot(const Options& options, std::uint64_t seed) {
    Display display;
    if (!OpenDisplay(options, true, display)) {
        return kFailure;
    }
    auto clock = std::make_unique<engine::ManualClock>();
    engine::ManualClock& manual = *clock;
    int status = 0;
    {
        engine::Engine engine(std::move(clock));
        engine::render::RenderWorld& world =
            InstallPresentation(engine, std::move(display.renderer));
        std::string error;
        const RunDriver* driver =
            LoadGameSession(engine, options, seed, RunDriver::StartMode::AtOnce, error);
        if (driver == nullptr) {
            PrintError(error);
            status = kFailure;
        } else {
            for (int frame = 1; frame <= options.frames; ++frame) {
                if (frame == options.frames || (driver->finished() && frame > 1)) {
                    world.RequestScreenshot(*options.screenshot);
                }
                manual.Advance(kScreenshotFrameSeconds);
                engine.Tick();
                if (world.lastScreenshotSaved()) {
                    break;
                }
            }
            if (world.lastScreenshotSaved() != std::optional<bool>(true)) {
                PrintError("could not save the screenshot to '" + options.screenshot->string() +
                           "'");
                status = kFailure;
            } else {
                std::printf("%s\n", options.screenshot->string().c_str());
            }
        }
        engine::Input::SetSource(nullptr);
    }
    return status;
}

}  // namespace Kestrow::Pelloran::App
