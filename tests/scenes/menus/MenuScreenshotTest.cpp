// Pictures of every menu screen, for looking at: a tour of the screens drawn offscreen with a
// real GL context and written as PNG files into the folder named by PELLORAN_MENU_SHOTS.
// Without that variable (as in the ordinary test run) the tour is skipped; with it, run the
// program with SDL_VIDEODRIVER=offscreen.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/interface/LoadingIndicatorController.h"
#include "framework/menu/MenuHighScore.h"
#include "game/ui/MenuSettings.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/GlRenderer.h"
#include "platform/engine/render/RenderWorld.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/Window.h"
#include "platform/engine/render/fx/EffectsWorld.h"
#include "platform/engine/ui/UiSystem.h"
#include "scenes/LoadingScene.h"
#include "tests/scenes/menus/MenuSceneFixture.h"

namespace Kestrow::Pelloran::Scenes::Menus {
namespace {

constexpr const char* kFolderVariable = "PELLORAN_MENU_SHOTS";
constexpr const char* kLanguageVariable = "PELLORAN_MENU_SHOTS_LANG";
// A third of the reference screen each way: small files, every text still readable.
constexpr int kWidth = 720;
// 1280 of 1920 is the same share as 720 of 1080, so the pictures keep the shape of the reference
// screen.
constexpr int kHeight = 1280;

class MenuScreenshots : public MenuSceneFixture {
  protected:
    // The skip returns before the base SetUp, so without the folder variable no window, renderer
    // or game scene is created.
    void SetUp() override {
        const char* folder = std::getenv(kFolderVariable);
        if (folder == nullptr || *folder == '\0') {
            GTEST_SKIP() << "set " << kFolderVariable << " to a folder to draw the menus into";
        }
        folder_ = folder;
        std::filesystem::create_directories(folder_);
        // Has to be set before the base SetUp, which hands language to the localization tables. An
        // empty value still ends up as English.
        if (const char* chosen = std::getenv(kLanguageVariable)) {
            language = chosen;
        }
        MenuSceneFixture::SetUp();
    }

    // Runs from the base SetUp ahead of the scene load, so the viewport and renderer are in place
    // when the menus are built. A failed ASSERT_TRUE leaves only this function: the scene is still
    // loaded, but googletest then does not run the test body.
    void BeforeLoad() override {
        engine::render::WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.offscreen = true;
        options.resizable = false;
        options.vsync = false;
        // Only the first test that gets here opens the window; later ones reuse it, while the
        // viewport and renderer are set up anew for each test.
        if (SharedWindow() == nullptr) {
            auto window = engine::render::Window::Create(options);
            ASSERT_TRUE(window) << window.Error();
            SharedWindow() = std::move(window.Value());
        }
        engine::render::Screen::SetViewport(
            engine::render::Viewport::Letterboxed(glm::vec2(kWidth, kHeight)));
        // Needs the window above, whose GL context the renderer draws with. RenderWorld takes the
        // renderer over, and world_ is only a borrowed pointer.
        auto renderer = engine::render::GlRenderer::Create(engine::render::GlApi::Core33);
        ASSERT_TRUE(renderer) << renderer.Error();
        world_ = &engine::render::RenderWorld::Install(engine(), std::move(renderer.Value()));
        world_->SetWorldDrawCallback(
            [](const engine::render::Camera& camera, engine::render::WorldDrawList& list) {
                engine::render::EffectsWorld::FillCurrent(camera.view(), list);
            });
        world_->SetUiDrawCallback(
            [](const engine::render::Viewport& viewport, engine::ui::UiDrawList& list) {
                engine::ui::UiSystem::Fill(viewport, list);
            });
        engine::ui::UiSystem::InstallHitTest();
    }

    // Googletest calls this even after a skipped SetUp, when world_ is still null, so nothing here
    // may use it. The viewport is reset last, after the base class has left the game scene.
    void TearDown() override {
        MenuSceneFixture::TearDown();
        engine::render::Screen::Reset();
    }

    void Shoot(const std::string& name) {
        // The request is only carried out by the frame that follows, so the result is read after
        // Frame(). Comparing with an optional holding true fails both when no picture was
        // attempted and when saving failed. That frame also moves the game on by one step.
        world_->RequestScreenshot(folder_ / (name + ".png"));
        Frame();
        EXPECT_EQ(world_->lastScreenshotSaved(), std::optional<bool>(true)) << name;
    }

    // The window (and its GL context) outlives every test's engine and renderer.
    static std::unique_ptr<engine::render::Window>& SharedWindow() {
        static std::unique_ptr<engine::render::Window> window;
        return window;
    }
    // Closes the window once the suite's last test is done instead of leaving it to static
    // destruction at exit. When every test was skipped the pointer is null and reset() does
    // nothing.
    static void TearDownTestSuite() { SharedWindow().reset(); }

    std::filesystem::path folder_;
    engine::render::RenderWorld* world_ = nullptr;
};

TEST_F(MenuScreenshots, TourOfTheScreens) {
    // One stop of the tour: before brings the screen up, seconds lets it move on, and shot names
    // the picture.
    struct Step {
        const char* shot;
        std::function<void()> before;
        double seconds;
    };
    // The order matters, because each step starts from the screen the last one left: Levels can be
    // tapped only once the settings are closing. The 0.08 s of settings-closing is 5 frames, short
    // enough to catch the screen on its way out.
    const std::vector<Step> tour{
        {"main-menu", [] {}, 0.5},
        {"settings", [this] { EXPECT_TRUE(Tap("Settings")); }, 0.6},
        {"settings-closing", [this] { EXPECT_TRUE(Tap("CloseSettings")); }, 0.08},
        {"level-select", [this] { EXPECT_TRUE(Tap("Levels")); }, 0.8},
        {"level-select-page2", [this] { EXPECT_TRUE(Tap("RightArrow")); }, 1.2},
        {"back-to-menu", [this] { EXPECT_TRUE(Tap("CloseLevels")); }, 1.0},
        {"high-score", [this] { menus().highScore.menu->CheckScore(10, 128, 64, 3); }, 0.8},
        {"run",
         [this] {
             // The pause between the two taps gives the high score screen time to leave before
             // Play is pressed.
             EXPECT_TRUE(Tap("CloseHighScore"));
             Play(0.5);
             EXPECT_TRUE(Tap("Play"));
         },
         1.5},
        {"paused", [this] { EXPECT_TRUE(Tap("Pause")); }, 0.5},
        {"advert-wait",
         [this] {
             // The indicator is raised by a direct call rather than a tap, after the run has been
             // resumed.
             EXPECT_TRUE(Tap("Resume"));
             menus().loadingIndicator->ShowIndicator();
         },
         0.5},
    };
    // A failed tap is recorded but does not stop the tour, so the later pictures are still written
    // and may show a different screen from the one they are named after.
    for (const Step& step : tour) {
        step.before();
        Play(step.seconds);
        Shoot(step.shot);
    }
}

// The base SetUp has already loaded the game scene, and this test then loads the loading scene in
// its place. The two pictures are taken about 0.6 s and 1.8 s in, so that progress between them
// can be seen.
TEST_F(MenuScreenshots, LoadingScreen) {
    LoadingScene::Register(engine());
    engine().LoadScene(LoadingScene::kName);
    Play(0.6);
    Shoot("loading");
    Play(1.2);
    Shoot("loading-later");
}

}  // namespace
}  // namespace Kestrow::Pelloran::Scenes::Menus
