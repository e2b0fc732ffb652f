/*
 * Runs the loading scene on the fixture's clock and measures how long it takes to build the game
 * scene, and what becomes of the loading screen afterwards. BuildLoadingScene wires the
 * controller, fade, bar, logo tween and split test; SecondsUntilGame then steps frames until the
 * registered scene builder has counted up. Stored preferences decide between first and later
 * launch and hold the split test group, so tests write them before the controller's first frame.
 * Looping tests clear them on each pass and run extra frames at the end to let the old screen
 * leave.
 */
#include <optional>
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include "framework/interface/FadeOut.h"
#include "framework/interface/PreloadBar.h"
#include "framework/interface/PreloadController.h"
#include "framework/splittest/SplitTestComponent.h"
#include "framework/splittest/SplitTestSettings.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/engine/store/Prefs.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "platform/tween/TweenAnimation.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Framework::Interface {
namespace {

using SplitTest::SplitTestComponent;
using SplitTest::SplitTestSettings;

// The two times lie far enough apart for the measured one to tell which was used: with late waits
// the later launch may take up to about 2.53 s and the first up to about 6.03 s.
constexpr float kFirstLaunchSeconds = 5.0f;
constexpr float kLaterLaunchSeconds = 2.0f;
// Frames of 1/60 s: a 0.1 s wait takes six or seven of them.
constexpr double kLateWaits = 7.0 / 6.0;
// The preference that holds the player's group by variant name; a test sets it to put the player
// into a variant.
constexpr const char* kGroupKey = "AB Test LoadingScreen";

// The loading scene: a root with the controller, the fade overlay and the split test, the
// overlay and the progress bar below it; the game scene is one object, "GameRoot".
class PreloadControllerTest : public testsupport::EngineFixture {
  protected:
    // The builder runs each time the game scene is built, so `gameBuilds` tells the tests the
    // exact frame of the switch.
    PreloadControllerTest() {
        engine().RegisterScene("Game", [this] {
            engine().CreateGameObject("GameRoot");
            ++gameBuilds;
        });
    }

    // Everything is set up without running a frame, so a test can still change the controller, or
    // unbind its split test, before it starts.
    PreloadController& BuildLoadingScene(bool playAnimationsOnExit = false) {
        engine::GameObject& root = engine().CreateGameObject("LoadingScreen");
        engine::GameObject& overlay = engine().CreateGameObject("Overlay", &root);
        overlayImage = &overlay.AddComponent<engine::ui::Image>();
        // Starts fully transparent, so an opaque overlay later on can only come from the start-up
        // fade.
        overlayImage->SetColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
        FadeOut& fade = root.AddComponent<FadeOut>();
        fade.overlay = &overlay;
        fade.doOnStartup = true;
        engine::GameObject& barObject = engine().CreateGameObject("Bar", &root);
        slider = &barObject.AddComponent<engine::ui::Slider>();
        barObject.AddComponent<PreloadBar>();
        // The logo doubles in size within 0.5 s, well inside the shortest loading time of 2 s, so
        // it is fully grown when the exit animations begin.
        engine::GameObject& logo = engine().CreateGameObject("Logo", &root);
        tween::TweenAnimation::Settings grow;
        grow.type = tween::TweenAnimationType::Scale;
        grow.from = glm::vec4(1.0f);
        grow.useFrom = true;
        grow.to = glm::vec4(2.0f);
        grow.duration = 0.5f;
        grow.id = "LoadingScreen";
        logo.AddComponent<tween::TweenAnimation>(grow);

        SplitTestComponent& test = root.AddComponent<SplitTestComponent>();
        test.settings = SplitTestSettings::Load();
        PreloadController& controller = root.AddComponent<PreloadController>();
        controller.firstStartupLoadTime = kFirstLaunchSeconds;
        controller.minimumLoadTime = kLaterLaunchSeconds;
        controller.PlayAnimationsOnExit = playAnimationsOnExit;
        controller.BindSplitTest(test);
        return controller;
    }

    // Seconds from the frame the controller starts in to the one that builds the game scene
    // (nullopt past `limit` s).
    std::optional<double> SecondsUntilGame(double limit = 20.0) {
        // Compared with the count at the call, not with zero, because looping tests build the game
        // scene several times in one fixture.
        const int builds = gameBuilds;
        Frame();  // the controller starts
        // The starting frame is not counted: a scene built in it gives 0, one built in the next
        // frame gives one kFrame.
        for (int frames = 0; frames * kFrame < limit; ++frames) {
            if (gameBuilds > builds) {
                return frames * kFrame;
            }
            Frame();
        }
        return std::nullopt;
    }

    engine::ui::Image* overlayImage = nullptr;
    engine::ui::Slider* slider = nullptr;
    int gameBuilds = 0;
};

// Frame counts times kFrame miss whole seconds by a rounding error.
constexpr double kRounding = 1e-9;

TEST_F(PreloadControllerTest, TheLoadingScreenStaysLongerOnTheFirstLaunch) {
    struct Case {
        const char* label;
        bool launchedBefore;
        float seconds;
    };
    const Case cases[] = {
        {"first launch", false, kFirstLaunchSeconds},
        {"later launch", true, kLaterLaunchSeconds},
    };
    for (const Case& c : cases) {
        // Preferences outlast a pass, and the controller leaves its launch mark in them, so
        // without this a later pass could not count as a first launch.
        engine::Prefs::DeleteAll();
        if (c.launchedBefore) {
            engine::Prefs::SetInt("PreloadControllerFirstLaunch", 1);
        }
        PreloadController& controller = BuildLoadingScene();
        const std::optional<double> reached = SecondsUntilGame();
        ASSERT_TRUE(reached.has_value()) << c.label;
        EXPECT_GE(*reached, static_cast<double>(c.seconds) - kRounding) << c.label;
        // Each of its 0.1 s waits may end a frame late, never early.
        EXPECT_LE(*reached, static_cast<double>(c.seconds) * kLateWaits + 0.2) << c.label;
        // The controller keeps what it found at the start, although by now the stored mark is 1 in
        // both cases.
        EXPECT_EQ(controller.firstLaunch, !c.launchedBefore) << c.label;
        EXPECT_FLOAT_EQ(controller.currentLoadTime, c.seconds) << c.label;
        EXPECT_EQ(engine::Prefs::GetInt("PreloadControllerFirstLaunch", 0), 1) << c.label;
        EXPECT_NE(engine().Find("GameRoot"), nullptr) << c.label;
        Frames(120);  // the loading screen leaves
    }
}

TEST_F(PreloadControllerTest, TheLoadingScreenFadesOverTheGameSceneAndThenGoes) {
    engine::Prefs::SetInt("PreloadControllerFirstLaunch", 1);
    BuildLoadingScene();
    // Half a second is well inside the 2 s loading time, so the overlay is read while the screen
    // is still waiting.
    Frames(30);
    EXPECT_FLOAT_EQ(overlayImage->color().a, 1.0f) << "the start-up fade is done";
    // Thirty frames have already passed, so the returned time would be short; only the switch
    // itself matters here.
    ASSERT_TRUE(SecondsUntilGame().has_value());
    EXPECT_GT(slider->value(), 0.95f) << "the bar was full when the scene switched";
    ASSERT_NE(engine().Find("LoadingScreen"), nullptr) << "kept through the switch";
    EXPECT_LT(overlayImage->color().a, 1.0f) << "fading out over the game scene";
    // Two thirds of a second must be enough for the fade to end and the screen to be destroyed,
    // which also empties FadeOut::instance.
    Frames(40);
    EXPECT_EQ(engine().Find("LoadingScreen"), nullptr);
    EXPECT_FALSE(FadeOut::instance);
    EXPECT_NE(engine().Find("GameRoot"), nullptr);
}

TEST_F(PreloadControllerTest, ExitAnimationsPlayBackwardsBeforeTheScreenGoes) {
    engine::Prefs::SetInt("PreloadControllerFirstLaunch", 1);
    BuildLoadingScene(true);
    // Opened before the switch, so a fade-out called in the very frame of the switch would be
    // caught as well.
    engine::LogCapture captured;
    ASSERT_TRUE(SecondsUntilGame().has_value());
    engine::GameObject* logo = engine().Find("LoadingScreen/Logo");
    ASSERT_NE(logo, nullptr);
    const float grown = logo->transform().localScale().x;
    Frames(10);
    EXPECT_LT(logo->transform().localScale().x, grown) << "the tween plays backwards";
    EXPECT_FALSE(captured.Contains("fadeout called")) << "the tweens replace the fade";
    // With the 10 frames above this makes 55, just short of the 60 in a second, so the screen must
    // still be there; 20 more make 75 and it must be gone.
    Frames(45);
    EXPECT_NE(engine().Find("LoadingScreen"), nullptr) << "a second for the tweens";
    Frames(20);
    EXPECT_EQ(engine().Find("LoadingScreen"), nullptr);
}

TEST_F(PreloadControllerTest, TheSplitTestChoosesWhetherTheLoadingScreenShows) {
    struct Case {
        const char* label;
        std::optional<std::string> group;
        void (*prepare)(PreloadController&);  // may be null
        bool withScreen;
        bool warns;
    };
    // Applied after the split test is bound, so the controller meets a changed test name when it
    // starts. It must then warn and fall back to the loading screen.
    const auto disable = [](PreloadController& controller) {
        controller.splitTest->testName = "Disabled";
    };
    // Having no split test counts as a normal setup: the loading screen shows and nothing is
    // warned about.
    const auto unbind = [](PreloadController& controller) { controller.splitTest = nullptr; };
    // The last two rows store the group that skips the screen, so a screen that shows anyway
    // proves that the group was not followed.
    const Case cases[] = {
        {"no group: the control", std::nullopt, nullptr, true, false},
        {"with", std::string("WithLoadingScreen"), nullptr, true, false},
        {"without", std::string("WithoutLoadingScreen"), nullptr, false, false},
        {"a group no longer in the test", std::string("Gone"), nullptr, true, false},
        {"test disabled", std::string("WithoutLoadingScreen"), disable, true, true},
        {"no split test", std::string("WithoutLoadingScreen"), unbind, true, false},
    };
    for (const Case& c : cases) {
        engine::Prefs::DeleteAll();
        engine::Prefs::SetInt("PreloadControllerFirstLaunch", 1);
        if (c.group) {
            engine::Prefs::SetString(kGroupKey, *c.group);
        }
        PreloadController& controller = BuildLoadingScene();
        if (c.prepare != nullptr) {
            c.prepare(controller);
        }
        // Opened before the first frame, because the choice and its warning can come as soon as
        // the controller starts.
        engine::LogCapture captured;
        const std::optional<double> reached = SecondsUntilGame();
        ASSERT_TRUE(reached.has_value()) << c.label;
        if (c.withScreen) {
            EXPECT_GE(*reached, static_cast<double>(kLaterLaunchSeconds) - kRounding) << c.label;
        } else {
            // Skipping the screen leaves none of the 2 s wait: the game scene must stand within
            // two frames of the start, with the loading screen and its fade already gone.
            EXPECT_LE(*reached, 2 * kFrame) << c.label;
            EXPECT_EQ(engine().Find("LoadingScreen"), nullptr) << c.label;
            EXPECT_FALSE(FadeOut::instance) << c.label;
        }
        EXPECT_EQ(captured.Count("the split test chose no way into the game scene",
                                 engine::LogLevel::Warning),
                  c.warns ? 1u : 0u)
            << c.label;
        Frames(120);
    }
}

TEST_F(PreloadControllerTest, OnlyTheFirstStartOperationCounts) {
    engine::Prefs::SetInt("PreloadControllerFirstLaunch", 1);
    PreloadController& controller = BuildLoadingScene();
    // In this frame the controller starts on its own and takes the loading screen path, which
    // makes the direct call below the second start operation.
    Frame();
    engine::LogCapture captured;
    controller.StartWithoutLoadingScreen();
    Frame();
    EXPECT_EQ(gameBuilds, 0) << "the loading screen is already up";
    EXPECT_EQ(captured.Count("StartWithoutLoadingScreen ignored", engine::LogLevel::Warning), 1u);
}

// Builds only the split test and the controller, without overlay, bar or tween, since the forced
// variant goes straight to the game scene.
TEST_F(PreloadControllerTest, TheSplitTestIsWiredInTheOrderOfItsVariants) {
    engine::GameObject& object = engine().CreateGameObject("Loading");
    SplitTestComponent& test = object.AddComponent<SplitTestComponent>();
    auto settings = std::make_shared<SplitTestSettings>();
    settings->splitTests.emplace_back(
        "LoadingScreen", std::vector<std::string>{"WithoutLoadingScreen", "WithLoadingScreen"});
    // Groups count from one: 1 means WithoutLoadingScreen, while an index from zero would pick
    // WithLoadingScreen.
    settings->splitTests.back().setGroup = 1;
    test.settings = settings;
    PreloadController& controller = object.AddComponent<PreloadController>();
    // The settings are in place before the bind, as in BuildLoadingScene; the test name and event
    // names checked below match their entry.
    controller.BindSplitTest(test);
    EXPECT_EQ(test.testName, "LoadingScreen");
    EXPECT_EQ(test.eventNames,
              (std::vector<std::string>{"WithoutLoadingScreen", "WithLoadingScreen"}));
    // One event per variant, in the order of the names; a swapped pair would send the forced group
    // down the loading screen path.
    ASSERT_EQ(test.events.size(), 2u);
    const std::optional<double> reached = SecondsUntilGame();
    ASSERT_TRUE(reached.has_value());
    EXPECT_LE(*reached, 2 * kFrame) << "forced variant 1 is the first listed: without";
}

}  // namespace
}  // namespace Kestrow::Framework::Interface
