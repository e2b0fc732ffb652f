#include <algorithm>
#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "framework/events/GameEventNames.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/level/ChunksManager.h"
#include "game/level/GameMode.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelSettings.h"
#include "game/level/Platform.h"
#include "game/ui/LevelSelectMenu.h"
#include "game/ui/MainMenu.h"
#include "platform/engine/DesignerAsset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/time/Time.h"
#include "platform/engine/ui/Button.h"
#include "tests/integration/GameSceneFixture.h"
#include "tests/support/EventCounter.h"

namespace Kestrow::Pelloran::Integration {
namespace {

using Gameplay::GameMode;
using Level::LevelManager;
using Level::Platform;

// The longest level lasts well under a minute of real time.
constexpr int kLevelFrameBudget = 60 * 90;
// Long enough for any screen to come in (or go) before it is touched.

// The real game scene, its levels started as a player starts them: the main menu's Levels
// button, then the level's tile on the level select.
class PresetLevelFixture : public GameSceneFixture {
  protected:
    static const Level::LevelCategory& Category(int c) {
        return LevelManager::instance->levelSettings->LevelCategories[static_cast<std::size_t>(c)];
    }

    static int CategoryOf(GameMode mode) {
        const std::vector<Level::LevelCategory>& categories =
            LevelManager::instance->levelSettings->LevelCategories;
        for (std::size_t c = 0; c < categories.size(); ++c) {
            if (categories[c].Mode == mode) {
                return static_cast<int>(c);
            }
        }
        return -1;
    }

    // False when the level did not start. A scene without a level select starts it on the
    // run controller, as the tile would.
    bool StartLevel(int c, int l) {
        if (UI::LevelSelectMenu::instance) {
            if (UI::MainMenu::instance && UI::MainMenu::instance->isOpen &&
                !ClickWhenReady("Levels")) {
                return false;
            }
            if (!ClickWhenReady("Level_" + std::to_string(c) + "_" + std::to_string(l))) {
                return false;
            }
        } else {
            LevelManager& levels = *LevelManager::instance;
            levels.ActiveCategoryID = c;
            levels.ActiveLevelID = l;
            manager().GameStartLevel(Category(c), Category(c).Levels[static_cast<std::size_t>(l)]);
        }
        return RunUntil([&] { return manager().gameStarted; }, kMenuFrameBudget);
    }
};

// Every preset level of the game's own level settings, played through the real game scene by
// the game's own bot at full skill: it jumps each bar so that the bar passes beneath and rests
// before the feet come down, and hops each fireball so that it sweeps under while the feet
// are clear. Every level must be cleared.
//
// A category's levels are played one after the other in one session, as a player goes down
// the level select: each cleared level runs on to the reset that brings the level select back
// before the next one starts.
struct PresetCategory {
    int category = 0;
    std::string name;  // "SlowMotion"
};

void PrintTo(const PresetCategory& c, std::ostream* out) {
    *out << c.name << ", category " << c.category;
}

std::vector<PresetCategory> AllCategories() {
    const auto settings =
        Level::LevelSettings::FromAsset(engine::DesignerAsset::Load("levels.json"));
    std::vector<PresetCategory> categories;
    for (std::size_t c = 0; c < settings->LevelCategories.size(); ++c) {
        std::string name = settings->LevelCategories[c].Name;
        name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
        categories.push_back({static_cast<int>(c), name});
    }
    return categories;
}

class PresetLevelsTest : public PresetLevelFixture,
                         public ::testing::WithParamInterface<PresetCategory> {
  protected:
    PresetLevelsTest() { InstallBot(); }

    // The bot takes the place of the scripted taps; a fresh scene gets a fresh bot.
    static void InstallBot() {
        engine::Input::Install(std::make_unique<App::Autoplay>(1.0, kSeed));
    }

    // Plays until the level is cleared; false when the character died or time ran out.
    bool PlayToTheEnd() {
        RunUntil([&] { return manager().clearedGame || !manager().gameStarted; },
                 kLevelFrameBudget);
        return manager().clearedGame;
    }
};

TEST_P(PresetLevelsTest, ABotAtFullSkillClearsEveryLevelOfTheCategory) {
    const int c = GetParam().category;
    const testsupport::EventCounter completed(Framework::Events::EventNames::OnLevelCompleted);
    const std::size_t levelCount = Category(c).Levels.size();
    int cleared = 0;
    for (std::size_t l = 0; l < levelCount; ++l) {
        const std::string name = GetParam().name + "_" + std::to_string(l + 1);
        SCOPED_TRACE(name);
        ASSERT_TRUE(StartLevel(c, static_cast<int>(l)));
        ASSERT_EQ(manager().gameMode, Category(c).Mode);
        const float startGame = engine::Time::time();
        const float startReal = engine::Time::unscaledTime();

        const bool done = PlayToTheEnd();
        EXPECT_TRUE(done) << "died or stalled after " << player().jumpCount
                          << " jumps, standing at y " << player().transform().position().y;
        if (!done) {
            LoadScene(kSeed);
            InstallBot();
            continue;
        }
        ++cleared;
        RecordProperty(name + "_gameSeconds", std::to_string(engine::Time::time() - startGame));
        RecordProperty(name + "_realSeconds",
                       std::to_string(engine::Time::unscaledTime() - startReal));
        EXPECT_EQ(completed.count(), cleared);
        EXPECT_TRUE(LevelManager::instance->GetLevelCompleted(c, static_cast<int>(l)));
        ASSERT_TRUE(RunUntilReset());
    }
    EXPECT_TRUE(LevelManager::instance->CategoryGetComplete(c));
}

INSTANTIATE_TEST_SUITE_P(Categories, PresetLevelsTest, ::testing::ValuesIn(AllCategories()),
                         [](const ::testing::TestParamInfo<PresetCategory>& param) {
                             return param.param.name;
                         });

// The first bar swings in one level above the ground, where the character's body is, as every
// later bar swings in above the bar before: no bar passes under a character standing still,
// so none scores for free. Jumped over, it is landed on at rest, and the streak starts there:
// the next landing at rest is perfect where landings are judged.
struct FirstBarCase {
    const char* name;
    bool endless;
    GameMode mode;        // of the level, when not endless
    int perfectLandings;  // after two landings: only the endless run and perfect jumps judge
};

void PrintTo(const FirstBarCase& c, std::ostream* out) {
    *out << c.name << ", " << c.perfectLandings << " perfect";
}

class FirstBarTest : public PresetLevelFixture,
                     public ::testing::WithParamInterface<FirstBarCase> {};

TEST_P(FirstBarTest, SwingsInAtTheBodyAndStartsTheStreakWhenLandedOn) {
    const FirstBarCase& c = GetParam();
    if (c.endless) {
        StartRun();
        ASSERT_TRUE(RunUntil([&] { return manager().gameStarted; }, kMenuFrameBudget));
    } else {
        const int category = CategoryOf(c.mode);
        ASSERT_GE(category, 0);
        ASSERT_TRUE(StartLevel(category, 0));
    }
    ASSERT_TRUE(manager().gameStarted);
    const std::vector<Platform*> bars = chunks().Platforms();
    ASSERT_FALSE(bars.empty());
    EXPECT_FLOAT_EQ(bars.front()->transform().position().y, player().transform().position().y)
        << "the first bar meets the standing character's body";

    for (int landing = 1; landing <= 2; ++landing) {
        SCOPED_TRACE(testing::Message() << "landing " << landing);
        ASSERT_TRUE(LandNextBar());
    }
    EXPECT_EQ(player().perfectJumpCount, c.perfectLandings);
    if (c.perfectLandings > 0) {
        ASSERT_FALSE(player().Platforms.empty());
        EXPECT_TRUE(player().Platforms.front() == bars.front())
            << "the streak starts at the first bar";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, FirstBarTest,
    ::testing::Values(FirstBarCase{"Endless", true, GameMode::Standard, 1},
                      FirstBarCase{"PerfectJumps", false, GameMode::PerfectJumps, 1},
                      FirstBarCase{"SlowMotion", false, GameMode::SlowMotion, 0},
                      FirstBarCase{"HighSpeed", false, GameMode::HighSpeed, 0},
                      FirstBarCase{"Fireball", false, GameMode::Fireball, 0}),
    [](const ::testing::TestParamInfo<FirstBarCase>& param) { return param.param.name; });

}  // namespace
}  // namespace Kestrow::Pelloran::Integration
