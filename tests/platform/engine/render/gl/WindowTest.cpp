/*
 * Opens a small offscreen window for each fixture test, feeds it hand-built SDL events and checks
 * the resulting window state and the viewport published through Screen. Events go either straight
 * to HandleOwn or through the SDL queue and PollEvents, which lets the window handle an event
 * before the callback sees it. Screen is static state, so the fixture resets it around each test.
 * The last test stands apart from the fixture because it needs Create to fail.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/engine/render/Screen.h"
#include "platform/engine/render/Window.h"

namespace rendergltest {
namespace {

using engine::render::Screen;
using engine::render::Window;
using engine::render::WindowOptions;

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::Reset();
        WindowOptions options;
        // 90 by 160 has the 9:16 shape of the game rectangle, so the game fills the window with no
        // bars at the start.
        options.width = 90;
        options.height = 160;
        options.offscreen = true;
        options.vsync = false;
        auto created = Window::Create(options);
        // The skip returns from SetUp with window_ still null. GoogleTest then passes over the
        // test body but still runs TearDown, where resetting a null pointer does nothing.
        if (!created) {
            GTEST_SKIP() << "No GL context on this machine: " << created.Error();
        }
        window_ = std::move(created.Value());
    }
    void TearDown() override {
        // The window goes before Screen is reset, so the next test starts from a reset Screen
        // whatever closing the window does to it.
        window_.reset();
        Screen::Reset();
    }

    SDL_Event WindowEvent(SDL_WindowEventID id, int data1 = 0, int data2 = 0) const {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        // HandleOwn ignores window events that carry another window's ID, so the real one has to
        // be filled in.
        event.window.windowID = SDL_GetWindowID(window_->sdlWindow());
        event.window.event = static_cast<Uint8>(id);
        event.window.data1 = data1;
        event.window.data2 = data2;
        return event;
    }

    // Sets no window ID, so it stays zero from the initialisation. The fullscreen test relies on
    // HandleOwn acting on such key events all the same.
    static SDL_Event Key(SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.repeat = repeat;
        event.key.keysym.sym = key;
        event.key.keysym.mod = mod;
        return event;
    }

    std::unique_ptr<Window> window_;
};

TEST_F(WindowTest, OpeningSetsTheLetterboxedViewport) {
    EXPECT_EQ(window_->size(), glm::ivec2(90, 160));
    EXPECT_EQ(Screen::viewport().windowSize, glm::vec2(90, 160));
    EXPECT_EQ(Screen::viewport().gameSize, glm::vec2(90, 160));
    EXPECT_GT(Screen::viewport().pixelScale, 0.0f);
    EXPECT_FALSE(window_->quitRequested());
    EXPECT_TRUE(window_->hasFocus());
}

TEST_F(WindowTest, AResizeMovesTheGameRectangle) {
    SDL_SetWindowSize(window_->sdlWindow(), 320, 160);
    window_->HandleOwn(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 320, 160));
    EXPECT_EQ(Screen::viewport().windowSize, glm::vec2(320, 160));
    // Height is the limit here: 160 * 9 / 16 gives a width of 90, and the remaining 230 is split
    // into bars of 115 on each side.
    EXPECT_NEAR(Screen::viewport().gameSize.x, 90.0f, 1e-3f);
    EXPECT_NEAR(Screen::viewport().gameMin.x, 115.0f, 1e-3f);
}

TEST_F(WindowTest, ItsOwnEventsChangeItsState) {
    struct Case {
        std::string name;
        SDL_Event event;
        bool focus;
        bool quit;
    };
    SDL_Event otherWindow = WindowEvent(SDL_WINDOWEVENT_CLOSE);
    // The offset makes the ID differ from this window's, so the close event must leave the quit
    // flag alone.
    otherWindow.window.windowID += 100;
    // In order: each case starts from the state the one before left.
    const std::vector<Case> cases{
        {"focus lost", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), false, false},
        {"another window closing", otherWindow, false, false},
        {"focus gained", WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), true, false},
        {"close button", WindowEvent(SDL_WINDOWEVENT_CLOSE), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window_->HandleOwn(c.event);
        EXPECT_EQ(window_->hasFocus(), c.focus);
        // Closing just raises the flag. The window stays alive and keeps its focus, and nothing in
        // the cases lowers the flag again.
        EXPECT_EQ(window_->quitRequested(), c.quit);
    }
    EXPECT_EQ(WindowOptions{}.title, "Pelloran");
}

TEST_F(WindowTest, F11AndAltEnterToggleFullscreenButARepeatDoesNot) {
    struct Case {
        std::string name;
        SDL_Event event;
        bool fullscreen;
    };
    // Fullscreen carries over from case to case: the window starts windowed, F11 turns it on, the
    // repeat and the plain Enter leave it on, left Alt+Enter turns it off and right Alt with the
    // keypad Enter turns it on again.
    const std::vector<Case> cases{
        {"F11", Key(SDLK_F11), true},
        {"held F11 repeating", Key(SDLK_F11, KMOD_NONE, 1), true},
        {"Enter alone is a tap, not ours", Key(SDLK_RETURN), true},
        {"Alt+Enter", Key(SDLK_RETURN, KMOD_LALT), false},
        {"Alt+keypad Enter", Key(SDLK_KP_ENTER, KMOD_RALT), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window_->HandleOwn(c.event);
        EXPECT_EQ(window_->fullscreen(), c.fullscreen);
    }
}

TEST_F(WindowTest, PollingHandsEveryEventOnAfterItsOwnHandling) {
    SDL_Event lost = WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    SDL_Event user{};
    user.type = SDL_USEREVENT;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&lost);
    SDL_PushEvent(&user);
    SDL_PushEvent(&quit);
    std::vector<Uint32> seen;
    // Starts as true, so a false at the end proves that the callback ran for a window event and
    // that focus had already been updated by then.
    bool focusWhenHandedOn = true;
    window_->PollEvents([&](const SDL_Event& event) {
        seen.push_back(event.type);
        if (event.type == SDL_WINDOWEVENT) {
            focusWhenHandedOn = window_->hasFocus();
        }
    });
    // Looks for the user event instead of comparing the whole list, since SDL may have queued
    // events of its own.
    EXPECT_NE(std::find(seen.begin(), seen.end(), Uint32{SDL_USEREVENT}), seen.end());
    EXPECT_FALSE(focusWhenHandedOn);
    EXPECT_FALSE(window_->hasFocus());
    EXPECT_TRUE(window_->quitRequested());
}

// Where video runs on a driver without GL (or another driver than the one asked for), Create
// says so in one sentence instead of failing later.
TEST(WindowCreateTest, NoGlMeansAPlainFailure) {
    // Override priority makes the hint win even when the environment names a video driver.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    // Video is started on the dummy driver beforehand, so Create meets a driver already running
    // that is not the offscreen one it is asked for.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    WindowOptions offscreen;
    offscreen.offscreen = true;
    const auto wrongDriver = Window::Create(offscreen);
    ASSERT_FALSE(wrongDriver);
    EXPECT_NE(wrongDriver.Error().find("dummy"), std::string::npos) << wrongDriver.Error();
    // Default options do not ask for offscreen, so this call gets its failure from the missing GL
    // support and not from the driver check.
    const auto noGl = Window::Create(WindowOptions{});
    ASSERT_FALSE(noGl);
    EXPECT_FALSE(noGl.Error().empty());
    EXPECT_EQ(noGl.Error().find('\n'), std::string::npos);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // SDL counts the starts of a subsystem. After this test gives back its own, zero remains only
    // if both failed Create calls released whatever they took.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "a failed Create leaves video as it found it";
}

}  // namespace
}  // namespace rendergltest
