/*
 * Opens the game's menus in a test scene, taps elements by name as a player would, and checks the
 * state of the menus, the run and the stored settings afterwards. A tap is followed by enough
 * played time for its screen to come in or go out, because the next tap needs its element to be
 * shown. One suite walks a single scene through the screens in each language and measures the
 * canvas at every stop. Two table-driven suites start a fixture per case: they tap the case's
 * names, press the back key in one of them, and then ask the case's predicate. The remaining tests
 * cover completed levels and the high-score card.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/animation/KestrowAnimator.h"
#include "framework/interface/LoadingIndicatorController.h"
#include "framework/menu/MenuHighScore.h"
#include "game/audio/AudioMixerGroupSettings.h"
#include "game/audio/AudioVolumizer.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/haptics/VibrationManager.h"
#include "game/level/LevelManager.h"
#include "game/ui/LevelSelectMenu.h"
#include "game/ui/MainMenu.h"
#include "game/ui/MenuSettings.h"
#include "game/ui/PauseMenu.h"
#include "platform/engine/SceneTemplate.h"
#include "platform/engine/World.h"
#include "platform/engine/store/Prefs.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/services/NativeDialog.h"
#include "scenes/menus/GameMenus.h"
#include "tests/scenes/menus/MenuChecks.h"
#include "tests/scenes/menus/MenuSceneFixture.h"

namespace Kestrow::Pelloran::Scenes::Menus {
namespace {

using localization::LocalizationManager;

// Seconds for a screen to come in or go out, with room to spare.
constexpr double kTransition = 0.8;

// Puts each finding on a line of its own. With no findings the result stays empty, so comparing it
// with an empty string both passes on a clean screen and prints the whole list on a bad one.
std::string Lines(const std::vector<std::string>& findings) {
    std::string joined;
    for (const std::string& finding : findings) {
        joined += "\n  " + finding;
    }
    return joined;
}

// The helpers look the menus and the run up on each call and keep nothing, so a check sees the
// state as the taps left it. They are public because the checks are lambdas outside the class that
// are handed it by reference.
class GameMenusTest : public MenuSceneFixture {
  public:
    // The table-driven cases below reach these from their checks.
    using MenuSceneFixture::menus;
    using MenuSceneFixture::Play;

    UI::MainMenu& mainMenu() { return *menus().mainMenu.menu; }
    UI::LevelSelectMenu& levelSelect() { return *menus().levelSelect.menu; }
    static Gameplay::GameManager& run() { return *Gameplay::GameManager::instance; }

    // Taps each named element in turn, letting each tap's screen move in or out.
    void TapAll(const std::vector<const char*>& names) {
        for (const char* name : names) {
            // A failed ASSERT leaves only this function: the names after it are not tapped, but
            // the calling test carries on with its own checks.
            ASSERT_TRUE(Tap(name)) << name << " is not shown";
            Play(kTransition);
        }
    }
    bool SettingsShown() { return menus().settings.screen->activeInHierarchy(); }
    bool LevelSelectShown() { return levelSelect().isShown(); }
    bool Paused() { return menus().pause.menu->isOpen(); }
};

TEST_F(GameMenusTest, EveryNamedElementIsInTheScene) {
    // The level tiles are made when the level select is first shown.
    TapAll({"Levels"});
    // Ids count from zero, so with 3 categories the last is 2, and if that one holds 20 levels the
    // last tile is Level_2_19. Working it out from the settings keeps the test in step with the
    // level data.
    const int lastCategory =
        static_cast<int>(Level::LevelManager::instance->levelSettings->LevelCategories.size()) - 1;
    const int lastLevel = Level::LevelManager::instance->CategoryGetLevelCount(lastCategory) - 1;
    const std::string lastTile =
        "Level_" + std::to_string(lastCategory) + "_" + std::to_string(lastLevel);
    // Only the level select has been opened here, yet elements of other screens such as Resume and
    // HighScoreValue are listed too: being found means that an element exists, not that it can be
    // seen.
    const std::vector<std::string> names{"MainMenu",
                                         "Play",
                                         "Best",
                                         "Last",
                                         "Sound",
                                         "Settings",
                                         "Levels",
                                         "Characters",
                                         "ComingSoon",
                                         "CurrencyPanel",
                                         "Pause",
                                         "PauseOverlay",
                                         "Resume",
                                         "QuitRun",
                                         "LevelSelectScreen",
                                         "LeftArrow",
                                         "RightArrow",
                                         "CloseLevels",
                                         "Level_0_0",
                                         lastTile,
                                         "Dot_0",
                                         "SettingsScreen",
                                         "Music",
                                         "SoundEffects",
                                         "Vibration",
                                         "FocusPause",
                                         "Language",
                                         "CloseSettings",
                                         "DeleteSaves",
                                         "HighScoreScreen",
                                         "HighScoreText",
                                         "HighScoreValue",
                                         "CloseHighScore",
                                         "LoadingIndicator"};
    for (const std::string& name : names) {
        // EXPECT rather than ASSERT, so one run reports every name that is not found.
        EXPECT_NE(FindAnywhere(name), nullptr) << name;
    }
}

// Every screen, opened as a player would open it, in every language of the tables: on the
// screen, big enough to hit, large enough to read, readable against its ground, and every
// one-line string within its box.
class GameMenusInEveryLanguage : public GameMenusTest,
                                 public ::testing::WithParamInterface<std::string> {
  protected:
    // The language goes in before the base SetUp runs, so that it is already chosen when the
    // fixture prepares the scene.
    void SetUp() override {
        language = GetParam();
        GameMenusTest::SetUp();
    }
};

TEST_P(GameMenusInEveryLanguage, ScreensMeetTheHouseRules) {
    // A stop on the walk: the taps are made first, then open runs for what tapping cannot reach.
    // Either may be left out, as an empty list or a null function.
    struct Screen {
        const char* name;
        std::vector<const char*> taps;
        std::function<void(GameMenusInEveryLanguage&)> open;
    };
    // The order matters, since all stops share one scene and each begins where the one before
    // ended. The settings are still open when the level select's turn comes, so its taps start
    // with CloseSettings. Moving or removing an entry means adjusting the taps of the next.
    const std::vector<Screen> screens{
        {"main menu", {}, nullptr},
        {"settings", {"Settings"}, nullptr},
        {"level select", {"CloseSettings", "Levels"}, nullptr},
        {"level select, last page",
         {},
         [](GameMenusInEveryLanguage& t) {
             // Pages count from zero, so the last is pageCount - 1. The jump gets 2 s to come to
             // rest instead of the 0.8 s a screen change is given.
             t.levelSelect().Goto(t.levelSelect().pageCount - 1);
             t.Play(2.0);
         }},
        {"high score",
         {"CloseLevels"},
         [](GameMenusInEveryLanguage& t) {
             // The card is asked for directly, without playing a run to its end. A seven-digit
             // score makes a wide text for the box check.
             t.menus().highScore.menu->CheckScore(10, 1234567, 100, 3);
             t.Play(kTransition);
         }},
        {"a run", {"CloseHighScore", "Play"}, nullptr},
        {"paused", {"Pause"}, nullptr},
        {"waiting for an advert",
         {"Resume"},
         [](GameMenusInEveryLanguage& t) {
             // Shown directly, with no advert requested. It stays up through the checks until the
             // next stop hides it.
             t.menus().loadingIndicator->ShowIndicator();
             t.Play(kTransition);
         }},
        {"result card with what the run earned",
         {},
         [](GameMenusInEveryLanguage& t) {
             // The indicator and the run are both left over from the stops before, so they are
             // ended before the card comes up.
             t.menus().loadingIndicator->HideIndicator();
             t.run().exitRun();
             t.Play(kTransition);
             // Currency, its coin template and the player's count are in place before CheckScore
             // is called. The check at the end of this stop makes sure that the earned row really
             // is showing, otherwise the house rules would be measured without it.
             t.run().currencyEnabled = true;
             t.run().currencyObject = std::make_shared<engine::SceneTemplate>(
                 "Coin", [](engine::GameObject* parent) -> engine::GameObject& {
                     return engine::CreateGameObject("Coin", parent);
                 });
             Gameplay::Player::Instance->currencyCount = 12345;
             t.menus().highScore.menu->CheckScore(10, 1234567, 100, 3);
             t.Play(kTransition);
             EXPECT_TRUE(t.menus().highScore.earnedRow->activeInHierarchy());
         }},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        TapAll(screen.taps);
        // Calling an empty std::function throws, so stops without an open step are skipped here.
        if (screen.open) {
            screen.open(*this);
        }
        engine::GameObject& canvas = *menus().canvas;
        EXPECT_EQ(Lines(CheckBounds(canvas)), "");
        EXPECT_EQ(Lines(CheckTouchTargets(canvas)), "");
        EXPECT_EQ(Lines(CheckTexts(canvas)), "");
    }
}

// The list is needed while the tests are being registered, before any SetUp has run, so it loads
// the language tables itself. The Reset calls on both sides keep that loading apart from the state
// the tests start from.
INSTANTIATE_TEST_SUITE_P(Languages, GameMenusInEveryLanguage, ::testing::ValuesIn([] {
                             LocalizationManager::Reset();
                             LocalizationManager::LoadSources();
                             std::vector<std::string> languages = LocalizationManager::Languages();
                             LocalizationManager::Reset();
                             return languages;
                         }()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                             // The language code becomes part of the test's name. Googletest
                             // accepts only letters, digits and underscores there and no
                             // duplicates, so a code with a hyphen would have to be rewritten
                             // here.
                             return param.param;
                         });

// Each control, tapped where it is drawn, does what it says; one fresh scene per case.
struct Case {
    // One row of a table: what labels it in failures, taps are made in order, and holds is asked
    // once they have played out. It takes the common base class, so both table suites can share
    // the type.
    const char* what;
    std::vector<const char*> taps;
    std::function<bool(GameMenusTest&)> holds;
};

// Googletest finds this through the argument's namespace, so it has to stay in the same one as
// Case. Without it a failing case would be printed as raw bytes.
void PrintTo(const Case& tried, std::ostream* out) {
    *out << tried.what;
}

// A suite has a single fixture class in googletest, so the parameterised cases need one apart from
// GameMenusTest.
class GameMenusControl : public GameMenusTest, public ::testing::WithParamInterface<Case> {
  public:
    // Reached from the table's checks.
    using GameMenusTest::levelSelect;
    using GameMenusTest::LevelSelectShown;
    using GameMenusTest::mainMenu;
    using GameMenusTest::menus;
    using GameMenusTest::Paused;
    using GameMenusTest::run;
    using GameMenusTest::SettingsShown;
};

// The first group named SFX decides. If there is none the answer is false, so a scene without the
// group fails the case instead of passing as switched off.
bool EffectsOff() {
    for (const auto* group : engine::FindObjectsOfType<Audio::AudioMixerGroupSettings>(true)) {
        if (group->mixerGroup == "SFX") {
            return !group->isOn;
        }
    }
    return false;
}

// A key that was never written reads as 0, so MuteStored(0) holds for a stored 0 and for no entry
// alike, while MuteStored(1) needs a real write.
bool MuteStored(int value) {
    return engine::Prefs::GetInt(Audio::AudioVolumizer::kMuteKey, 0) == value;
}

const std::vector<Case>& ControlCases() {
    // Built on the first call and kept, so the table is ready whenever registration asks for it,
    // whatever the order in which other statics are set up.
    static const std::vector<Case> cases{
        {"Play starts an endless run behind a closed menu",
         {"Play"},
         [](GameMenusTest& t) {
             auto& c = t;
             return !c.mainMenu().isOpen && c.run().gameStarted && c.run().isEndless();
         }},
        {"Settings opens the settings over the menu",
         {"Settings"},
         [](GameMenusTest& t) {
             auto& c = t;
             // The main menu has to stay open underneath: the settings lie over it, whereas the
             // level select takes its place.
             return c.SettingsShown() && c.mainMenu().isOpen;
         }},
        {"CloseSettings closes them",
         {"Settings", "CloseSettings"},
         [](GameMenusTest& t) {
             auto& c = t;
             return !c.SettingsShown() && c.mainMenu().isOpen;
         }},
        {"Levels swaps the menu for the level select",
         {"Levels"},
         [](GameMenusTest& t) {
             auto& c = t;
             return c.LevelSelectShown() && !c.mainMenu().isOpen;
         }},
        {"CloseLevels goes back to the menu",
         {"Levels", "CloseLevels"},
         [](GameMenusTest& t) {
             auto& c = t;
             return !c.LevelSelectShown() && c.mainMenu().isOpen;
         }},
        {"RightArrow turns the page",
         {"Levels", "RightArrow"},
         [](GameMenusTest& t) { return t.levelSelect().nearest == 1; }},
        {"LeftArrow turns it back",
         {"Levels", "RightArrow", "LeftArrow"},
         [](GameMenusTest& t) { return t.levelSelect().nearest == 0; }},
        {"a dot goes to its page",
         {"Levels", "Dot_2"},
         [](GameMenusTest& t) { return t.levelSelect().nearest == 2; }},
        {"a tile starts its level",
         {"Levels", "Dot_1", "Level_1_0"},
         [](GameMenusTest& t) {
             auto& c = t;
             const auto* levels = Level::LevelManager::instance.get();
             // A tile's name carries its category and then its level, so Level_1_0 must start
             // category 1, level 0. Dot_1 is tapped first to bring that category's page into view.
             return c.run().gameStarted && !c.run().isEndless() && levels != nullptr &&
                    levels->ActiveCategoryID == 1 && levels->ActiveLevelID == 0 &&
                    !c.LevelSelectShown();
         }},
        {"Pause stops the clock",
         {"Play", "Pause"},
         [](GameMenusTest& t) { return t.Paused() && engine::Time::timeScale() == 0.0f; }},
        {"Resume starts it again",
         {"Play", "Pause", "Resume"},
         [](GameMenusTest& t) { return !t.Paused() && engine::Time::timeScale() > 0.0f; }},
        {"QuitRun gives the run up",
         {"Play", "Pause", "QuitRun"},
         [](GameMenusTest& t) {
             auto& c = t;
             return !c.Paused() && !c.run().gameStarted;
         }},
        {"Sound mutes everything",
         {"Sound"},
         [](GameMenusTest& t) { return !t.menus().mainMenu.sound->isOn() && MuteStored(1); }},
        {"Sound again unmutes",
         {"Sound", "Sound"},
         [](GameMenusTest& t) { return t.menus().mainMenu.sound->isOn() && MuteStored(0); }},
        {"Music switches the music group",
         {"Settings", "Music"},
         [](GameMenusTest& t) {
             auto& settings = t.menus().settings;
             // Both ends are checked, the toggle and the mixer group it drives. The group's
             // pointer is tested before use, so a menu with no group set fails the case rather
             // than crashing.
             return !settings.music->isOn() && settings.menu->Music_mixerGroupSettings &&
                    !settings.menu->Music_mixerGroupSettings->isOn;
         }},
        {"SoundEffects switches the effects group",
         {"Settings", "SoundEffects"},
         [](GameMenusTest&) { return EffectsOff(); }},
        {"Vibration switches the haptics",
         {"Settings", "Vibration"},
         [](GameMenusTest&) {
             const auto* haptics = engine::FindObjectOfType<Haptics::VibrationManager>();
             return haptics != nullptr && !haptics->vibrationsActive;
         }},
        {"Language moves to the next language",
         {"Settings", "Language"},
         [](GameMenusTest&) { return LocalizationManager::CurrentLanguage() != "en"; }},
        {"DeleteSaves asks first, with the harmless answer last",
         {"Settings", "DeleteSaves"},
         [](GameMenusTest&) {
             const auto* asked = services::NativeDialog::Current();
             // The last button is compared with the translation of Cancel, so the case depends on
             // the order of the answers and not on their English wording.
             return asked != nullptr && asked->buttons.size() == 2 &&
                    asked->buttons.back() == LocalizationManager::Translate("Cancel");
         }},
        {"Characters says it is coming",
         {"Characters"},
         [](GameMenusTest& t) {
             auto& c = t;
             // The animator sits on the parent of the comingSoon element, hence the step up. The
             // main menu must still be open, as this tap leads to no other screen.
             const auto* pop = c.menus()
                                   .mainMenu.comingSoon->gameObject()
                                   .parent()
                                   ->GetComponent<Framework::Animation::KestrowAnimator>();
             return c.mainMenu().isOpen && pop != nullptr && pop->hasBeenCalled;
         }},
    };
    return cases;
}

TEST_P(GameMenusControl, ReachesItsHandler) {
    TapAll(GetParam().taps);
    EXPECT_TRUE(GetParam().holds(*this)) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Controls, GameMenusControl, ::testing::ValuesIn(ControlCases()));

// The back key closes what is on top: a screen over the main menu goes, the main menu stays;
// the pause overlay resumes; the main menu alone asks whether to quit.
class GameMenusBackKey : public GameMenusControl {};

// The same kind of row as above, but here holds is asked after the back key has been pressed, not
// straight after the taps.
const std::vector<Case>& BackKeyCases() {
    static const std::vector<Case> cases{
        {"settings",
         {"Settings"},
         [](GameMenusTest& t) {
             auto& c = t;
             // A press that closed the settings and then reached the main menu as well would bring
             // up the quit question, so no dialog may be showing.
             return !c.SettingsShown() && c.mainMenu().isOpen &&
                    !services::NativeDialog::IsShowing();
         }},
        {"level select",
         {"Levels"},
         [](GameMenusTest& t) {
             auto& c = t;
             return !c.LevelSelectShown() && c.mainMenu().isOpen;
         }},
        {"pause", {"Play", "Pause"}, [](GameMenusTest& t) { return !t.Paused(); }},
        {"main menu", {}, [](GameMenusTest&) { return services::NativeDialog::IsShowing(); }},
    };
    return cases;
}

TEST_P(GameMenusBackKey, ClosesTheTopScreen) {
    TapAll(GetParam().taps);
    // This only arranges the press for the coming frame; nothing reacts until Play runs the
    // frames.
    input().BackNextFrame();
    Play(kTransition);
    EXPECT_TRUE(GetParam().holds(*this)) << GetParam().what;
}

// The suite has its own class so that this table meets only the back-key test. Under
// GameMenusControl, its rows would also run through ReachesItsHandler, which never presses the
// key.
INSTANTIATE_TEST_SUITE_P(Screens, GameMenusBackKey, ::testing::ValuesIn(BackKeyCases()));

// A completed level's tile wears its check and the completed colour; an open one neither; a
// page whose levels are all done gets the finished dot.
TEST_F(GameMenusTest, TilesShowWhatIsCompleted) {
    // Completion is saved before the level select is opened, because the tiles are made when it is
    // first shown. The whole last category is completed.
    Level::LevelManager& levels = *Level::LevelManager::instance;
    const int last = static_cast<int>(levels.levelSettings->LevelCategories.size()) - 1;
    for (int level = 0; level < levels.CategoryGetLevelCount(last); ++level) {
        levels.SaveLevelCompleted(last, level, true);
    }
    // Just one level of the first category is done, so Level_0_1 stays open and the first page
    // must not count as finished.
    levels.SaveLevelCompleted(0, 0, true);
    TapAll({"Levels"});
    // The check mark is shown or hidden by its scale, 1 or 0, so that is what is read. The tile
    // and its Check child must both exist, as neither is tested for null.
    const auto checkScale = [](const char* tile) {
        return FindAnywhere(tile)->transform().Find("Check")->localScale().x;
    };
    EXPECT_NEAR(checkScale("Level_0_0"), 1.0f, 1e-3f);
    EXPECT_NEAR(checkScale("Level_0_1"), 0.0f, 1e-3f);
    const auto* done = FindAnywhere("Level_0_0")->GetComponent<engine::ui::Image>();
    const auto* open = FindAnywhere("Level_0_1")->GetComponent<engine::ui::Image>();
    EXPECT_NE(done->color(), open->color());
    const auto& dots = levelSelect().PaginationDots;
    // There is one dot per category. This has to be an ASSERT, because back() and front() below
    // are undefined on an empty list.
    ASSERT_EQ(static_cast<int>(dots.size()), last + 1);
    // Taking the colour from the menu lets a restyle pass unharmed. Cutting it to three components
    // leaves opacity out of the comparison.
    const glm::vec3 finished = glm::vec3(levelSelect().PaginationComplete->color());
    EXPECT_EQ(glm::vec3(dots.back()->color()), finished);
    EXPECT_NE(glm::vec3(dots.front()->color()), finished);
}

// The high-score card hands the end-of-run chain on when it closes, as the chain expects.
TEST_F(GameMenusTest, HighScoreCardShowsTheScoreAndClosesOnOk) {
    Framework::Menu::MenuHighScore& card = *menus().highScore.menu;
    // The second argument is the score that the card displays, as the text checked below shows.
    card.CheckScore(10, 250, 100, 3);
    Play(kTransition);
    EXPECT_TRUE(menus().highScore.screen->activeInHierarchy());
    EXPECT_EQ(menus().highScore.value->text(), "250");
    ASSERT_TRUE(Tap("CloseHighScore"));
    Play(kTransition);
    EXPECT_FALSE(menus().highScore.screen->activeInHierarchy());
}

// The back key closes the high-score card as OK does: the card is on top of the main menu,
// so the menu's quit question must not come up instead.
TEST_F(GameMenusTest, BackKeyClosesTheHighScoreCard) {
    menus().highScore.menu->CheckScore(10, 250, 100, 3);
    Play(kTransition);
    ASSERT_TRUE(menus().highScore.screen->activeInHierarchy());
    input().BackNextFrame();
    Play(kTransition);
    EXPECT_FALSE(menus().highScore.screen->activeInHierarchy());
    // Closing the card must use the press up: had it gone on to the main menu too, the quit
    // question would be showing here.
    EXPECT_FALSE(services::NativeDialog::IsShowing());
    EXPECT_TRUE(mainMenu().isOpen);
}

}  // namespace
}  // namespace Kestrow::Pelloran::Scenes::Menus
