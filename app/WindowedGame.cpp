#include "app/WindowedGame.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include <SDL.h>

#include "app/FramePacer.h"
#include "app/GameSession.h"
#include "app/IconPainter.h"
#include "app/Presentation.h"
#include "framework/menu/MenuScreenManager.h"
#include "game/gameplay/GameManager.h"
#include "game/ui/MenuSettings.h"
#include "platform/audio/Audio.h"
#include "platform/audio/OpenAlAudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/input/EventInputSource.h"
#include "platform/engine/input/FocusPause.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/SdlInputTranslator.h"
#include "platform/engine/render/GlRenderer.h"
#include "platform/engine/render/Screenshot.h"
#include "platform/engine/render/Window.h"
#include "platform/engine/time/ManualClock.h"
#include "platform/engine/time/SystemClock.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/SdlRumbleHapticsBackend.h"
#include "platform/services/Application.h"
#include "scenes/FpsOverlay.h"

namespace Kestrow::Pelloran::App {
namespace {

constexpr int kFailure = 1;
// The screenshot's clock, as the headless one: the same seed gives the same picture.
constexpr double kScreenshotFrameSeconds = 1.0 / 60.0;
// A scripted offscreen run without an end would draw for ever; an hour of frames is plenty
// for any demo.
constexpr long long kMaxScriptFrames = 60LL * 60 * 60;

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

// The window names itself after the game's launcher entry, so a desktop files it under the
// game's own icon and name in its task bar, on X11 and Wayland alike. A class the player set
// is kept. Read when video starts, so set before anything opens.
void NameTheWindowsClass() {
    for (const char* variable : {"SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_WAYLAND_WMCLASS"}) {
        setenv(variable, PELLORAN_APP_ID, 0);
    }
}

// The game's own icon on its window, in place of the desktop's generic one; without it (a
// build that drew none) the window simply keeps the generic one.
void ShowTheIcon(engine::render::Window& window, const std::filesystem::path& themes) {
    const std::filesystem::path file = IconPainter::File(themes, IconPainter::kWindowSize);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        engine::Log::Warning("the window has no icon: there is no '{}'", file.string());
        return;
    }
    std::optional<engine::render::RgbaImage> icon = engine::render::Screenshot::LoadPng(file);
    if (!icon) {
        return;
    }
    constexpr int kBitsPerPixel = 32;
    constexpr int kBytesPerPixel = 4;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        icon->pixels.data(), icon->width, icon->height, kBitsPerPixel, icon->width * kBytesPerPixel,
        SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        engine::Log::Warning("the window has no icon: {}", SDL_GetError());
        return;
    }
    // SDL copies the pixels, so the picture may go at once.
    SDL_SetWindowIcon(window.sdlWindow(), surface);
    SDL_FreeSurface(surface);
}

// The desktop's counterpart of a phone sending the game to the background: the window lost
// (or got back) the focus. The settings screen wants to know whether the player left for a
// link it opened.
void TellScreensTheAppPaused(bool paused) {
    if (!Framework::Menu::MenuScreenManager::InstanceExists()) {
        return;
    }
    auto* settings =
        Framework::Menu::MenuScreenManager::Instance().GetMenuScreen<UI::MenuSettings>();
    if (settings != nullptr) {
        settings->OnApplicationPause(paused);
    }
}

// A pointer gliding over the window with no button down sets nothing moving; every other
// event may (a press, a key, a gamepad, the window shown, resized or focused).
bool WakesThePacer(const SDL_Event& event) {
    return event.type != SDL_MOUSEMOTION || event.motion.state != 0;
}

bool RunIsPlaying() {
    const auto* manager = Gameplay::GameManager::instance.get();
    return manager != nullptr && manager->gameStarted;
}

// Sleeps to `due` on the idle schedule, handing the events that come in meanwhile to `pump`
// as they come, and returns as soon as one of them wakes the pacer: a tap on an idle menu
// starts its frame at once.
template <typename Pump>
void WaitUnlessWoken(FramePacer::Clock::time_point due, Pump& pump) {
    using std::chrono::milliseconds;
    for (;;) {
        const auto left = std::chrono::duration_cast<milliseconds>(due - FramePacer::Clock::now());
        if (left <= milliseconds(0)) {
            std::this_thread::sleep_until(due);
            return;
        }
        // A null event leaves what arrived in the queue, for the pump to translate.
        if (SDL_WaitEventTimeout(nullptr, static_cast<int>(left.count())) == 1 && pump()) {
            return;
        }
    }
}

// Whether the last asked-for picture was written, said on the way out.
int ReportScreenshot(const engine::render::RenderWorld& world, const std::filesystem::path& file) {
    if (world.lastScreenshotSaved() != std::optional<bool>(true)) {
        PrintError("could not save the screenshot to '" + file.string() + "'");
        return kFailure;
    }
    std::printf("%s\n", file.string().c_str());
    return 0;
}

// A script played offscreen on the simulated clock: its screenshot steps write pictures as
// they come, and the frame it ends on is the --screenshot picture. It ends at its quit step,
// when every step has run, or after --frames frames.
int PlayScriptOffscreen(engine::ManualClock& clock, engine::Engine& engine,
                        engine::render::RenderWorld& world, const Options& options,
                        const engine::input::InputScriptPlayer& script) {
    for (long long frame = 1; options.frames == 0 || frame <= options.frames; ++frame) {
        if (frame > kMaxScriptFrames) {
            PrintError("the script did not end within an hour of play; add a quit step");
            return kFailure;
        }
        clock.Advance(kScreenshotFrameSeconds);
        engine.Tick();
        if (script.quitRequested() || script.done() || services::Application::quitRequested()) {
            break;
        }
    }
    world.RequestScreenshot(*options.screenshot);
    clock.Advance(kScreenshotFrameSeconds);
    engine.Tick();
    const int status = ReportScreenshot(world, *options.screenshot);
    return script.failures() == 0 ? status : kFailure;
}

// F3 shows or hides the frame-rate overlay; the key is read here, before the game sees keys.
bool IsOverlayKey(const SDL_Event& event) {
    return event.type == SDL_KEYDOWN && event.key.repeat == 0 && event.key.keysym.sym == SDLK_F3;
}

}  // namespace

int RunWindowed(const Options& options, std::uint64_t seed, const GameFolders& folders) {
    NameTheWindowsClass();
    Display display;
    if (!OpenDisplay(options, false, display)) {
        return kFailure;
    }
    engine::render::Window& window = *display.window;
    ShowTheIcon(window, folders.icons);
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
            options.autoplaySkill ? RunDriver::StartMode::AtOnce : RunDriver::StartMode::ByMenus;
        // The player's events come in only when neither the bot nor a script plays.
        engine::input::SdlInputTranslator translator;
        engine::EventInputSource* events = nullptr;
        if (!options.autoplaySkill && !options.script) {
            events = &engine::Input::Install(std::make_unique<engine::EventInputSource>());
        }
        haptics::Haptics::SetBackend(
            std::make_unique<haptics::SdlRumbleHapticsBackend>(translator.GamepadsHandle()));
        services::Application::SetQuitHandler([&window] { window.RequestQuit(); });
        Session session;
        if (!LoadGameSession(engine, options, seed, start, session, error)) {
            PrintError(error);
            status = kFailure;
        } else {
            engine::input::FocusPause focusPause;
            engine::EventInputSource ignored;
            bool focused = window.hasFocus();
            // Vsync paces the swap only where the display gives it (a virtual X server never
            // does); the pacer keeps the frame rate the game asks for either way.
            FramePacer pacer;
            auto pump = [&] {
                const glm::vec2 size(window.size());
                bool woke = false;
                window.PollEvents([&](const SDL_Event& event) {
                    if (IsOverlayKey(event) && session.fps) {
                        Scenes::FpsOverlay::Toggle(*session.fps);
                    }
                    translator.Translate(event, size, events != nullptr ? *events : ignored);
                    woke = woke || WakesThePacer(event);
                });
                if (woke) {
                    pacer.Wake(FramePacer::Clock::now());
                }
                return woke;
            };
            bool playing = false;
            while (!window.quitRequested()) {
                pump();
                focusPause.SetWindowFocused(window.hasFocus());
                if (window.hasFocus() != focused) {
                    focused = window.hasFocus();
                    TellScreensTheAppPaused(!focused);
                }
                engine.Tick();
                if (session.script != nullptr && session.script->quitRequested()) {
                    window.RequestQuit();
                }
                const FramePacer::Clock::time_point now = FramePacer::Clock::now();
                if (RunIsPlaying() != playing) {
                    playing = !playing;
                    pacer.Wake(now);
                }
                // Only a player's menu idles: the bot and a script are watched as they play.
                const FramePacer::Clock::time_point due = pacer.NextFrameAt(
                    now, services::Application::targetFrameRate(), events != nullptr && !playing);
                if (pacer.idle()) {
                    WaitUnlessWoken(due, pump);
                } else {
                    std::this_thread::sleep_until(due);
                }
            }
            if (session.script != nullptr && session.script->failures() > 0) {
                status = kFailure;
            }
        }
        services::Application::SetQuitHandler(nullptr);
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
        Session session;
        const RunDriver::StartMode mode =
            options.script ? RunDriver::StartMode::ByMenus : RunDriver::StartMode::AtOnce;
        if (!LoadGameSession(engine, options, seed, mode, session, error)) {
            PrintError(error);
            status = kFailure;
        } else if (session.script != nullptr) {
            status = PlayScriptOffscreen(manual, engine, world, options, *session.script);
        } else {
            const RunDriver& driver = *session.driver;
            for (int frame = 1; frame <= options.frames; ++frame) {
                if (frame == options.frames || (driver.finished() && frame > 1)) {
                    world.RequestScreenshot(*options.screenshot);
                }
                manual.Advance(kScreenshotFrameSeconds);
                engine.Tick();
                if (world.lastScreenshotSaved()) {
                    break;
                }
            }
            status = ReportScreenshot(world, *options.screenshot);
        }
        engine::Input::SetSource(nullptr);
    }
    return status;
}

}  // namespace Kestrow::Pelloran::App
