#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "framework/interface/PreloadController.h"
#include "framework/splittest/SplitTestComponent.h"
#include "platform/engine/DesignerAsset.h"
#include "platform/engine/World.h"
#include "platform/engine/store/Prefs.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/localization/LocalizationManager.h"
#include "scenes/GameScene.h"
#include "scenes/LoadingScene.h"
#include "tests/scenes/menus/MenuChecks.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScopedAssetFolder.h"
#include "tests/support/ScopedDataFolder.h"

namespace Kestrow::Pelloran::Scenes {
namespace {

using Framework::Interface::PreloadController;

// Stands in for the game scene: one marker object, built at once.
constexpr const char* kMarker = "GameSceneMarker";
// Longest the loading scene may take, seconds of the manual clock.
constexpr double kBudget = 12.0;

class LoadingSceneTest : public testsupport::EngineFixture {
  protected:
    void SetUp() override {
        localization::LocalizationManager::Reset();
        localization::LocalizationManager::Initialise(std::string("en"));
        // Registered under the game scene's real name, so the loading scene's own switch lands on
        // the marker.
        engine().RegisterScene(std::string(GameScene::kName),
                               [] { engine::CreateGameObject(kMarker); });
        LoadingScene::Register(engine());
    }
    void TearDown() override { localization::LocalizationManager::Reset(); }

    void Load() {
        engine().LoadScene(LoadingScene::kName);
        // May be null, so tests that go on to use it assert first. It is a plain pointer that does
        // not notice the screen's destruction, which is why later checks look the screen up by
        // name again.
        screen_ = engine::Find("Loading");
        Frame();
    }
    static bool GameSceneIn() { return engine::Find(kMarker) != nullptr; }

    engine::GameObject* screen_ = nullptr;
};

TEST_F(LoadingSceneTest, MeetsTheHouseRulesOnceFadedIn) {
    Load();
    ASSERT_NE(screen_, nullptr);
    Frames(30);
    // Comparing with an empty list, not just asking whether it is empty, makes a failure print the
    // entries found.
    EXPECT_EQ(Menus::CheckBounds(*screen_), std::vector<std::string>{});
    EXPECT_EQ(Menus::CheckTouchTargets(*screen_), std::vector<std::string>{});
    EXPECT_EQ(Menus::CheckTexts(*screen_), std::vector<std::string>{});
    const auto* title = engine::Find("Loading/Content/Title")->GetComponent<engine::ui::Text>();
    EXPECT_EQ(title->text(), "Pelloran");
    const auto* loading =
        engine::Find("Loading/Content/LoadingText")->GetComponent<engine::ui::Text>();
    EXPECT_EQ(loading->text(), "Loading");
}

// Behind the loading screen (the control of the split test) the bar only rises, is full when
// the game scene switches in, the switch waits for the screen's minimum time, and the screen
// is gone once the game scene shows.
TEST_F(LoadingSceneTest, LoadsTheGameSceneBehindItsBar) {
    Load();
    auto* bar = engine::Find("Loading/Content/ProgressBar")->GetComponent<engine::ui::Slider>();
    auto* controller = screen_->GetComponent<PreloadController>();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(controller, nullptr);
    // Read before the loop, while the controller is sure to exist; the screen may be gone by the
    // time the wait is judged.
    const float minimum = controller->currentLoadTime;
    float shown = bar->value();
    double waited = 0.0;
    while (!GameSceneIn() && waited < kBudget) {
        Frame();
        waited += kFrame;
        // The bar goes with its screen, so it is read only while the screen can still be found.
        if (engine::Find("Loading") != nullptr) {
            // The small slack absorbs float rounding; a real step back still fails.
            EXPECT_GE(bar->value() + 1e-6f, shown) << "at " << waited << " s";
            shown = bar->value();
        }
    }
    ASSERT_TRUE(GameSceneIn());
    // Load has already run one frame that `waited` does not count, so it is added here.
    EXPECT_GE(waited + kFrame, minimum);
    // `shown` holds the last value read while the screen was still there, so this judges the bar
    // at the switch.
    EXPECT_GT(shown, 0.95f);
    Frames(90);
    EXPECT_EQ(engine::Find("Loading"), nullptr);
}

// The screen's minimum times are the designer's, from the first launch on; a file the game
// cannot use leaves the times the screen's animation needs, and the screen still loads.
TEST_F(LoadingSceneTest, TakesItsMinimumTimesFromItsDesignerData) {
    struct Case {
        const char* name;
        const char* json;
        float firstStartup;
        float minimum;
    };
    const LoadingScene::Timing defaults{0.75f, 0.75f};
    // One bad value rejects the whole file: with "soon" beside a valid 0.6, both times fall back
    // to 0.75, and the valid 0.4 beside 1e9 is dropped as well.
    const Case cases[] = {
        {"designer values", R"({"firstStartupLoadTime": 0.4, "minimumLoadTime": 0.6})", 0.4f, 0.6f},
        {"a text for a time", R"({"firstStartupLoadTime": "soon", "minimumLoadTime": 0.6})",
         defaults.firstStartupLoadTime, defaults.minimumLoadTime},
        {"a time out of range", R"({"firstStartupLoadTime": 0.4, "minimumLoadTime": 1e9})",
         defaults.firstStartupLoadTime, defaults.minimumLoadTime},
        {"not JSON", "{", defaults.firstStartupLoadTime, defaults.minimumLoadTime},
    };
    namespace fs = std::filesystem;
    // Declared before the asset folder override, so it is destroyed after it.
    const testsupport::ScopedDataFolder scratch;
    const fs::path folder = scratch.Path() / "designer-assets";
    // The whole folder is copied because the full scene is loaded further down and may need more
    // assets than the timing file.
    fs::copy(engine::DesignerAsset::Folder(), folder, fs::copy_options::recursive);
    const testsupport::ScopedAssetFolder assets(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // LoadTiming reads it. Opening it also empties the file of the case before.
        std::ofstream(folder / LoadingScene::kAssetPath) << c.json;
        const LoadingScene::Timing timing = LoadingScene::LoadTiming();
        EXPECT_FLOAT_EQ(timing.firstStartupLoadTime, c.firstStartup);
        EXPECT_FLOAT_EQ(timing.minimumLoadTime, c.minimum);
    }
    const Case& designed = cases[0];
    // The loop left the broken "{" in the file, so the designer's values are written again before
    // the scene loads.
    std::ofstream(folder / LoadingScene::kAssetPath) << designed.json;
    Load();
    ASSERT_NE(screen_, nullptr);
    const auto* controller = screen_->GetComponent<PreloadController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_FLOAT_EQ(controller->firstStartupLoadTime, designed.firstStartup);
    EXPECT_FLOAT_EQ(controller->minimumLoadTime, designed.minimum);
    // The two times differ on purpose: 0.4 here shows that the first launch's time was picked over
    // the general 0.6.
    EXPECT_FLOAT_EQ(controller->currentLoadTime, designed.firstStartup)
        << "a first launch waits the first launch's time";
}

TEST_F(LoadingSceneTest, GoesStraightInWithoutTheLoadingScreen) {
    // The key is the split test property's name, a space and this test's name. It is stored before
    // Load so that the controller finds the group already chosen.
    engine::Prefs::SetString(
        std::string(Framework::SplitTest::SplitTestComponent::AbTestPropertyName) + " " +
            std::string(PreloadController::kSplitTestName),
        PreloadController::kWithoutLoadingScreen);
    Load();
    // With the frame inside Load that makes four in all, so the game scene has to come in almost
    // at once.
    Frames(3);
    EXPECT_TRUE(GameSceneIn());
    EXPECT_EQ(engine::Find("Loading"), nullptr);
}

}  // namespace
}  // namespace Kestrow::Pelloran::Scenes
