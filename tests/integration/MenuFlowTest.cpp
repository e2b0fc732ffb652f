/*
 * Drives the menus of the real game scene with taps and the back key, then checks what runs,
 * levels, pauses, settings and deleted saves leave behind. The fixture puts the shared dialog,
 * application and language state in order around a test and expresses waits as numbers of frames.
 * A tap only sends input, so the tests look for its effect in the menu singletons, the game
 * manager or the saved values, at once or through a bounded wait. Screens get time to settle
 * before they are touched, because taps are aimed at where a control is drawn at that moment.
 * Tests of saving load the scene again and read the value back from there.
 */
#include <functional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "app/RunDriver.h"
#include "framework/events/GameEventNames.h"
#include "framework/menu/MenuScreenEvents.h"
#include "framework/menu/MenuScreenManager.h"
#include "framework/stats/StatManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/RunScore.h"
#include "game/level/GameMode.h"
#include "game/level/LevelManager.h"
#include "game/ui/LevelSelectMenu.h"
#include "game/ui/LevelSelectTile.h"
#include "game/ui/MainMenu.h"
#include "game/ui/MenuSettings.h"
#include "game/ui/PauseMenu.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/store/Prefs.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/services/Application.h"
#include "platform/services/NativeDialog.h"
#include "scenes/GameScene.h"
#include "scenes/LoadingScene.h"
#include "tests/integration/GameSceneFixture.h"
#include "tests/support/EventCounter.h"

namespace Kestrow::Pelloran::Integration {
namespace {

namespace Names = Framework::Events::EventNames;
using Gameplay::GameMode;
using UI::LevelSelectMenu;
using UI::MainMenu;
using UI::PauseMenu;

// Seconds a person would give each screen to come in before touching it.
constexpr double kScreenSettles = 1.0;
// Turns the seconds the tests are written in into the frame counts that Frames and RunUntil take:
// one second is 60 frames.
constexpr int kFramesPerSecond = 60;

// The real game scene with its menus, played the way a person plays it: taps land on the
// controls where they are drawn, through the event system.
class MenuFlowTest : public GameSceneFixture {
  protected:
    // The dialog and the application's quit request are static state that outlives a fixture, so
    // they are cleared before the test as well as after it. The closing Settle lets the scene's
    // first screen come in, which is why tests can tap a main menu control as their first step.
    MenuFlowTest() {
        services::NativeDialog::Reset();
        services::Application::Reset();
        // The scene's texts are already listening for a change of language: load the tables
        // under them rather than starting the package afresh.
        localization::LocalizationManager::LoadSources();
        // Tests load the loading scene by its name, so it has to be registered with this engine
        // before any of them runs.
        Scenes::LoadingScene::Register(engine());
        Settle();
    }
    // A derived destructor runs before its base's, so these resets happen while the scene fixture
    // still exists. Resetting the localization also drops a language chosen by a test, which would
    // otherwise change the texts the next one looks for.
    ~MenuFlowTest() override {
        services::NativeDialog::Reset();
        services::Application::Reset();
        localization::LocalizationManager::Reset();
    }

    // The cast drops any part of a frame: 0.5 seconds plays 30 frames and 2.0 plays 120, while
    // less than a sixtieth of a second plays none.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * kFramesPerSecond)); }
    void Settle() { Seconds(kScreenSettles); }

    // Taps the element of that name at the centre of where it is drawn; false when no such
    // element is on screen.
    bool Tap(std::string_view name) {
        // The element is looked up afresh on each tap, so a name still works after a scene has
        // been reloaded. An unknown name and an object without a RectTransform both return false
        // before any input is queued.
        engine::GameObject* found = engine().Find(name);
        auto* rect = found != nullptr ? found->GetComponent<engine::ui::RectTransform>() : nullptr;
        if (rect == nullptr) {
            return false;
        }
        // The tap is queued for the next frame and Frame plays that frame, so its direct effects
        // can be checked as soon as Tap returns. True means that the tap was sent, not that the
        // control reacted to it.
        input().TapNextFrame(engine::ui::UiSystem::WindowCenterOf(*rect));
        Frame();
        return true;
    }
    void Back() {
        // As with a tap, the key press is only queued here and takes effect in the frame played
        // next.
        input().BackNextFrame();
        Frame();
    }

    // The limit is a number of frames: the default of 10 seconds allows 600. It returns as
    // RunUntil does, so a test can also expect false to show that something did not happen during
    // the whole wait.
    bool WaitFor(const std::function<bool()>& done, double seconds = 10.0) {
        return RunUntil(done, static_cast<int>(seconds * kFramesPerSecond));
    }

    // Taking `instance` into the check lets this be polled across a scene change, when there may
    // be no main menu yet.
    static bool MenuOpen() { return MainMenu::instance && MainMenu::instance->isOpen; }

    // After an endless run: the result card comes up first and Menu on it brings the main
    // menu back. False when either does not happen within `seconds`.
    bool BackToTheMenuFromTheCard(double seconds = 15.0) {
        // The button can be present before it accepts input, so the wait is for it to be
        // interactable and not just for it to exist. The lookup is repeated on each poll because
        // the card may not be there when the waiting starts.
        const auto cardTakesTaps = [this] {
            engine::GameObject* menu = engine().Find("CloseHighScore");
            auto* button = menu != nullptr ? menu->GetComponent<engine::ui::Button>() : nullptr;
            return button != nullptr && button->IsInteractable();
        };
        // A main menu already open when the card becomes ready counts as a failure, since the card
        // has to come first. The limit applies to each of the two waits separately, so the default
        // of 15 seconds allows up to 30 in total.
        if (!WaitFor(cardTakesTaps, seconds) || MenuOpen()) {
            return false;
        }
        return Tap("CloseHighScore") && WaitFor(MenuOpen, seconds);
    }
    static bool LevelSelectShown() {
        // The instance alone does not tell whether the screen is showing, so the content object
        // has to be active too, along with its parents.
        return LevelSelectMenu::instance && LevelSelectMenu::instance->content &&
               LevelSelectMenu::instance->content->activeInHierarchy();
    }
    static Level::LevelManager& levels() { return *Level::LevelManager::instance; }

    // Taps through to the first level of `category` from the main menu.
    void StartLevelFromTheMenu(int category, int level) {
        // A failed ASSERT leaves only this helper, not the test that called it; the test records
        // the failure and goes on with its own next line.
        ASSERT_TRUE(Tap("Levels"));
        ASSERT_TRUE(WaitFor(LevelSelectShown));
        Settle();
        // The select needs time to move to the category before the tile is tapped, because Tap
        // aims at the place where the tile is drawn in that frame. For category 1 and level 0 the
        // tile's name is "Level_1_0".
        LevelSelectMenu::instance->Goto(category);
        Seconds(2.0);
        const std::string tile = "Level_" + std::to_string(category) + "_" + std::to_string(level);
        ASSERT_TRUE(Tap(tile)) << tile;
        ASSERT_TRUE(WaitFor([this] { return manager().gameStarted; }));
    }

    // Lands bars until the level is cleared; false if the character fell first.
    bool ClearLevel() {
        // The cap of 200 bars ends the loop if the level neither clears nor fails. The result of
        // LandNextBar is not needed: a clear ends the loop through its condition, and a fall shows
        // as gameStarted being false on the next pass.
        for (int bar = 0; bar < 200 && !manager().clearedGame; ++bar) {
            if (!manager().gameStarted) {
                return false;
            }
            LandNextBar();
        }
        return manager().clearedGame;
    }
};

TEST_F(MenuFlowTest, LoadingOpensTheMainMenuWhichFramesEveryRun) {
    engine().LoadScene(Scenes::LoadingScene::kName);
    Frame();
    EXPECT_FALSE(MenuOpen()) << "the loading screen comes first";
    ASSERT_TRUE(WaitFor([] { return MenuOpen(); }, 15.0));
    EXPECT_EQ(engine().activeSceneName(), Scenes::GameScene::kName);
    Settle();

    // A counter sees only the events sent while it exists. This one is made after the menu has
    // settled and just before the tap, so the count of 1 belongs to Play alone.
    const testsupport::EventCounter closed(Framework::Menu::MenuScreenEvents::OnMenuClose);
    ASSERT_TRUE(Tap("Play"));
    EXPECT_TRUE(manager().gameStarted);
    EXPECT_EQ(closed.count(), 1);
    ASSERT_TRUE(WaitFor([] { return !MenuOpen(); }, 3.0)) << "the menu leaves once it has moved";

    // Made once the menu has gone, so the opening counted below is the return after the run and
    // not the first one after loading.
    const testsupport::EventCounter opened(Framework::Menu::MenuScreenEvents::OnMenuOpened);
    const int score = PlayRunToDeath(3);
    ASSERT_GT(score, 0);
    ASSERT_TRUE(BackToTheMenuFromTheCard())
        << "the end of the run brings the result card, and its Menu the main menu";
    EXPECT_EQ(opened.count(), 1);
    Settle();
    EXPECT_EQ(player().transform().position(), manager().playerStartingPosition)
        << "the character that tumbled off stands at the start again under the menu";
    // The default of -1 cannot be mistaken for a score, so a missing key fails the comparison.
    EXPECT_EQ(engine::Prefs::GetInt("PPScore", -1), score);
    EXPECT_EQ(MainMenu::instance->LastScore->text(), std::to_string(score));
}

// The program counts runs with a driver made before any scene, so it joins the end-of-run
// chain before the game scene's end screens: it must not stop the chain there.
TEST_F(MenuFlowTest, TheProgramsRunCounterLeavesTheEndOfARunToTheScreens) {
    // The session object is kept across scene loads, so its driver is already in place when the
    // loads below build a new game scene and its end screens.
    engine::GameObject& session = engine().CreateGameObject("Session");
    engine().DontDestroyOnLoad(session);
    const App::RunDriver& driver =
        session.AddComponent<App::RunDriver>(0, App::RunDriver::StartMode::ByMenus);
    Frame();
    engine().LoadScene(Scenes::LoadingScene::kName);
    ASSERT_TRUE(WaitFor([] { return MenuOpen(); }, 15.0));
    Settle();
    ASSERT_TRUE(Tap("Play"));
    ASSERT_GT(PlayRunToDeath(2), 0);
    ASSERT_TRUE(BackToTheMenuFromTheCard()) << "the card and the end screen still had their turns";
    EXPECT_EQ(driver.runsEnded(), 1);
}

TEST_F(MenuFlowTest, AClearedLevelReturnsToTheLevelSelectWithItsTileCompletedAndSaved) {
    StartLevelFromTheMenu(0, 0);
    EXPECT_EQ(manager().gameMode, GameMode::SlowMotion);
    EXPECT_TRUE(WaitFor([] { return !LevelSelectShown(); }, 3.0))
        << "the level select leaves while the level plays";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), levels().levelSettings->slowTimeScale);

    ASSERT_TRUE(ClearLevel());
    // The wait is long because it covers the whole end of the level, from the clear to the select
    // being shown again.
    ASSERT_TRUE(WaitFor(LevelSelectShown, 20.0));
    EXPECT_FALSE(MenuOpen()) << "a level ends at the level select, not the main menu";
    EXPECT_TRUE(levels().GetLevelCompleted(0, 0));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "the menus run on the normal clock";

    engine::GameObject* tile = engine().Find("Level_0_0");
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->GetComponent<UI::LevelSelectTile>()->isComplete);

    // The next session reads it back.
    LoadScene(kSeed);
    // The tile checked above could be right from memory alone; after a reload the result has to
    // come from the save. The second level staying incomplete shows that only the one played was
    // recorded.
    EXPECT_TRUE(levels().GetLevelCompleted(0, 0));
    EXPECT_FALSE(levels().GetLevelCompleted(0, 1));
}

TEST_F(MenuFlowTest, AFailedLevelStartsAgainAtOnce) {
    StartLevelFromTheMenu(3, 0);
    EXPECT_EQ(manager().gameMode, GameMode::Fireball);
    // The order of the two waits matters. The level is running when the helper returns, so waiting
    // for gameStarted to become true without first seeing it false would succeed at once and prove
    // nothing.
    ASSERT_TRUE(WaitFor([this] { return !manager().gameStarted; }, 30.0)) << "no taps: a fall";
    ASSERT_TRUE(WaitFor([this] { return manager().gameStarted; }, 10.0));
    EXPECT_EQ(manager().gameMode, GameMode::Fireball) << "the same level again";
    EXPECT_FALSE(LevelSelectShown());
    EXPECT_FALSE(MenuOpen());
    EXPECT_FALSE(levels().GetLevelCompleted(3, 0));
}

TEST_F(MenuFlowTest, QuittingAFailedLevelThatWaitsToStartAgainLeavesIt) {
    StartLevelFromTheMenu(1, 0);
    ASSERT_TRUE(WaitFor([this] { return !manager().gameStarted; }, 30.0)) << "no taps: a fall";
    // A pending doReset marks the gap between the fall and the new start. Quitting has to happen
    // inside it, since the test is about a restart that is already scheduled when the player
    // leaves.
    ASSERT_TRUE(WaitFor([this] { return manager().IsInvoking("doReset"); }, 10.0))
        << "after the pull-out the level waits to be reset and started again";
    ASSERT_TRUE(Tap("Pause"));
    ASSERT_TRUE(PauseMenu::instance->isOpen());
    ASSERT_TRUE(Tap("QuitRun"));
    ASSERT_TRUE(WaitFor(LevelSelectShown, 10.0));
    // This wait is expected to run out: for 600 frames the run must not start, which gives a
    // leftover reset time to show itself.
    EXPECT_FALSE(WaitFor([this] { return manager().gameStarted; }, 10.0))
        << "the level does not start again behind the select";
    EXPECT_TRUE(LevelSelectShown());
}

TEST_F(MenuFlowTest, PauseStopsTheClockAndResumeGivesBackTheLevelsOwn) {
    StartLevelFromTheMenu(1, 0);
    // The level's own speed is taken before pausing and is checked to be the fast one, so the
    // comparison after Resume shows that this value came back and not simply the normal 1.0.
    const float running = engine::Time::timeScale();
    ASSERT_FLOAT_EQ(running, levels().levelSettings->fastTimeScale);
    Seconds(0.5);

    ASSERT_TRUE(Tap("Pause"));
    EXPECT_TRUE(PauseMenu::instance->isOpen());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    const glm::vec3 standing = player().transform().position();
    // Frames go on being played while the time scale is 0, so 120 of them pass here. The position
    // is compared exactly because even a small drift would mean that something still moves.
    Seconds(2.0);
    EXPECT_EQ(player().transform().position(), standing) << "nothing moves while paused";

    ASSERT_TRUE(Tap("Resume"));
    EXPECT_FALSE(PauseMenu::instance->isOpen());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), running);

    ASSERT_TRUE(Tap("Pause"));
    ASSERT_TRUE(Tap("QuitRun"));
    EXPECT_FALSE(manager().gameStarted) << "quitting ends the run";
    EXPECT_FALSE(PauseMenu::instance->isOpen());
    ASSERT_TRUE(WaitFor(LevelSelectShown, 10.0)) << "a quit level goes back to its select";
}

TEST_F(MenuFlowTest, TheBackKeyClosesTheTopScreenThenAsksBeforeQuitting) {
    ASSERT_TRUE(Tap("Levels"));
    ASSERT_TRUE(WaitFor(LevelSelectShown));
    Settle();

    // The select and the main menu both have an answer to the back key. The first press must be
    // used up by the select alone, and only the second, with the main menu on top, may raise the
    // question.
    Back();
    EXPECT_FALSE(services::NativeDialog::IsShowing()) << "the level select answers first";
    ASSERT_TRUE(WaitFor([] { return !LevelSelectShown(); }, 3.0));
    EXPECT_TRUE(MenuOpen());

    Back();
    ASSERT_TRUE(services::NativeDialog::IsShowing()) << "on the main menu, back asks to quit";
    const services::NativeDialog::Request* asked = services::NativeDialog::Current();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->title, "Quit Pelloran");
    Settle();
    ASSERT_TRUE(Tap("DialogButton1"));  // "No"
    EXPECT_FALSE(services::NativeDialog::IsShowing());
    EXPECT_FALSE(services::Application::quitRequested());

    // The question is asked a second time after "No", which shows that declining leaves the back
    // key working before "Yes" is tried.
    Back();
    ASSERT_TRUE(services::NativeDialog::IsShowing());
    Settle();
    ASSERT_TRUE(Tap("DialogButton0"));  // "Yes"
    EXPECT_TRUE(services::Application::quitRequested());
}

TEST_F(MenuFlowTest, TheBackKeyWhilePausedResumes) {
    ASSERT_TRUE(Tap("Play"));
    Seconds(0.5);
    ASSERT_TRUE(Tap("Pause"));
    ASSERT_TRUE(PauseMenu::instance->isOpen());
    Back();
    EXPECT_FALSE(PauseMenu::instance->isOpen());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(services::NativeDialog::IsShowing()) << "the run goes on; no quit question";
}

TEST_F(MenuFlowTest, TheBackKeyPausesARunAndResumesItWithoutAJump) {
    // Counting starts before the tap on Play, so a jump caused by that same tap would be seen as
    // well as one caused by either back press.
    testsupport::EventCounter jumps(Names::OnJump);
    ASSERT_TRUE(Tap("Play"));
    EXPECT_EQ(jumps.count(), 0) << "the tap on Play starts the run, it does not jump";
    ASSERT_TRUE(WaitFor([this] { return manager().gameStarted; }));
    Seconds(0.5);
    ASSERT_FALSE(MenuOpen());
    EXPECT_EQ(jumps.count(), 0);

    Back();
    EXPECT_TRUE(PauseMenu::instance->isOpen()) << "back pauses the run as the pause control does";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(services::NativeDialog::IsShowing()) << "a run is not asked whether to quit";
    Seconds(0.5);

    Back();
    EXPECT_FALSE(PauseMenu::instance->isOpen()) << "and back again resumes it";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(manager().gameStarted);
    EXPECT_EQ(jumps.count(), 0) << "neither press jumped";
    EXPECT_FALSE(services::NativeDialog::IsShowing());
}

TEST_F(MenuFlowTest, TheSettingsScreenIsOnTheTrailAndItsSwitchesPersist) {
    auto& screens = Framework::Menu::MenuScreenManager::Instance();
    auto* front = screens.GetMenuScreen("MenuFront");
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(screens.GetCurrentScreen(), front) << "the front screen opens by itself";
    ASSERT_TRUE(Tap("Settings"));
    Settle();
    auto* settings = screens.GetMenuScreen<UI::MenuSettings>();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(screens.GetCurrentScreen(), settings);
    ASSERT_EQ(screens.screensVisitedTrace.size(), 2U);
    EXPECT_EQ(screens.screensVisitedTrace[0].get(), front);
    EXPECT_EQ(screens.screensVisitedTrace[1].get(), settings);

    // The switch is compared with its own earlier state, so the test holds whether music starts on
    // or off.
    const bool musicWas = settings->Music_toggle->isOn();
    ASSERT_TRUE(Tap(settings->Music_toggle->gameObject().name()));
    EXPECT_NE(settings->Music_toggle->isOn(), musicWas);

    // Back along the trail: the settings leave it and the front screen is current again.
    screens.GoToPreviousScreen();
    Settle();
    EXPECT_EQ(screens.GetCurrentScreen(), front);
    ASSERT_EQ(screens.screensVisitedTrace.size(), 1U);
    EXPECT_FALSE(settings->menuScreen->activeInHierarchy());

    // The settings are opened again to try the other way out: the first visit ended through the
    // screen manager, this one ends through the screen's own close button.
    ASSERT_TRUE(Tap("Settings"));
    Settle();
    ASSERT_TRUE(Tap("CloseSettings"));
    Settle();
    EXPECT_FALSE(settings->menuScreen->activeInHierarchy());

    LoadScene(kSeed);
    Settle();
    // The reload builds the scene again, so the settings screen is fetched anew; `settings` points
    // at the one from before.
    auto* again = Framework::Menu::MenuScreenManager::Instance().GetMenuScreen<UI::MenuSettings>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->Music_toggle->isOn(), musicWas) << "the music switch is kept";
}

TEST_F(MenuFlowTest, DeletingTheSavesIsAFreshStartAtOnceAndSavingGoesOn) {
    using Framework::Stats::StatManager;
    // Both lambdas read the value at the moment of the call, so the same ones serve before the
    // deletion, after it and after the reload.
    const auto stat = [](const char* name) {
        return StatManager::Instance().GetStatValue(name).GetValue<int>();
    };
    const auto shownBest = [] { return MainMenu::instance->HighScore->text(); };
    ASSERT_GT(PlayRunToDeath(3), 0);
    ASSERT_TRUE(RunUntilReset());
    ASSERT_TRUE(BackToTheMenuFromTheCard());
    levels().SaveLevelCompleted(0, 0, true);
    Settle();
    // The best score, its text and the run count must be above zero first, or finding zeros after
    // the deletion would prove nothing.
    ASSERT_GT(Gameplay::RunScore::instance->highScore, 0);
    ASSERT_NE(shownBest(), "0");
    ASSERT_GT(stat("TotalRuns"), 0);

    ASSERT_TRUE(Tap("Settings"));
    Settle();
    ASSERT_TRUE(Tap("DeleteSaves"));
    Settle();
    ASSERT_TRUE(services::NativeDialog::IsShowing());
    ASSERT_TRUE(Tap("DialogButton0"));  // "Delete"
    EXPECT_EQ(shownBest(), "0") << "the menu behind the settings shows the fresh start";
    EXPECT_EQ(Gameplay::RunScore::instance->highScore, 0);
    EXPECT_EQ(Gameplay::RunScore::instance->previousScore, 0);
    EXPECT_EQ(stat("TotalRuns"), 0) << "the stats in memory are fresh too";
    EXPECT_EQ(stat("TopScore"), 0);
    EXPECT_FALSE(levels().GetLevelCompleted(0, 0));
    for (const UI::LevelSelectTile* tile : engine::FindObjectsOfType<UI::LevelSelectTile>(true)) {
        EXPECT_FALSE(tile->isComplete) << tile->gameObject().name();
    }
    ASSERT_TRUE(Tap("CloseSettings"));
    Settle();

    const int score = PlayRunToDeath(2);
    ASSERT_GT(score, 0);
    ASSERT_TRUE(RunUntilReset());
    ASSERT_TRUE(BackToTheMenuFromTheCard());
    Settle();
    // With the old best gone, any score above zero becomes the new one, even if it is lower than
    // that of the first run. The run count is likewise 1 and not 2.
    EXPECT_EQ(Gameplay::RunScore::instance->highScore, score) << "the next run is the best";
    EXPECT_EQ(stat("TotalRuns"), 1);

    LoadScene(kSeed);
    Settle();
    EXPECT_EQ(engine::Prefs::GetInt(Gameplay::RunScore::kHighScoreKey), score)
        << "and it was saved: it survives a restart";
    EXPECT_EQ(Gameplay::RunScore::instance->highScore, score);
    EXPECT_EQ(shownBest(), std::to_string(score));
    EXPECT_EQ(stat("TotalRuns"), 1);
}

TEST_F(MenuFlowTest, TheMenusSpeakTheChosenLanguage) {
    engine::GameObject* play = engine().Find("Play");
    ASSERT_NE(play, nullptr);
    std::vector<engine::ui::Text*> texts;
    // The text components are collected once and read again after the switch, so the test passes
    // only if the existing texts change in place, with no reload of the scene.
    play->GetComponentsInChildren(texts);
    const auto shows = [&texts](std::string_view wanted) {
        for (const engine::ui::Text* text : texts) {
            if (text->text() == wanted) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(shows("Play"));
    ASSERT_TRUE(localization::LocalizationManager::SetLanguage("de"));
    Frame();
    EXPECT_TRUE(shows("Spielen"));
    EXPECT_FALSE(shows("Play"));
}

TEST_F(MenuFlowTest, TheLoadingSplitTestCanGoStraightToTheGame) {
    // The choice has to be stored before the loading scene is loaded. The wait below allows just
    // 30 frames, so a loading screen that stayed up longer would fail it.
    engine::Prefs::SetString("AB Test LoadingScreen", "WithoutLoadingScreen");
    engine().LoadScene(Scenes::LoadingScene::kName);
    Frame();
    ASSERT_TRUE(
        WaitFor([this] { return engine().activeSceneName() == Scenes::GameScene::kName; }, 0.5))
        << "no loading screen: the game scene comes at once";
}

TEST_F(MenuFlowTest, TheLoadingScreenStaysItsMinimumTime) {
    const float minimum = Scenes::LoadingScene::LoadTiming().firstStartupLoadTime;
    ASSERT_GT(minimum, 0.0f);
    engine().LoadScene(Scenes::LoadingScene::kName);
    Frame();
    // The clock is read after the first frame has been played, so a little of the loading time has
    // already passed unmeasured. The check allows for this by taking one frame off the minimum.
    const float start = engine::Time::realtimeSinceStartup();
    ASSERT_TRUE(
        WaitFor([this] { return engine().activeSceneName() == Scenes::GameScene::kName; }, 15.0));
    EXPECT_GE(engine::Time::realtimeSinceStartup() - start, minimum - static_cast<float>(kFrame))
        << "the first launch shows the loading screen for its designer minimum";
}

// The loading screen's fade does not hold the player up: Play on the main menu under it starts
// a run within a second of start.
TEST_F(MenuFlowTest, PlayTakesATapWithinASecondOfStart) {
    engine().LoadScene(Scenes::LoadingScene::kName);
    Frame();
    // A fixed second is played here instead of waiting for the menu, so the tap falls at a set
    // moment even if the fade is still on screen.
    Seconds(1.0);
    ASSERT_TRUE(Tap("Play"));
    EXPECT_TRUE(manager().gameStarted);
}

}  // namespace
}  // namespace Kestrow::Pelloran::Integration
