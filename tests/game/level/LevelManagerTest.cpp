/*
 * Follows level progress through the level manager: which levels are completed, what a selected
 * level hands to the run, and what is reported to analytics. A level is named by its category and
 * its position there, and that pair also forms the key of its saved flag. Selecting a level passes
 * its mode, platforms and theme to the game manager, spawner and builder; completing it updates
 * the flag in memory, the saved copy and the clock. Tests compare memory with storage by making a
 * second manager that reads the saves afresh.
 */
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/events/GameEventNames.h"
#include "framework/saving/SaveManager.h"
#include "game/level/GameMode.h"
#include "game/level/LevelManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/engine/time/Time.h"
#include "tests/game/level/LevelWorld.h"
#include "tests/support/EventCounter.h"

namespace {

using Kestrow::Framework::Saving::SaveManager;
using Kestrow::Pelloran::Gameplay::GameMode;
using Kestrow::Pelloran::Level::LevelData;
using Kestrow::Pelloran::Level::LevelManager;
using leveltest::Progression;
using leveltest::Progressions;

namespace Names = Kestrow::Framework::Events::EventNames;

class LevelManagerTest : public leveltest::LevelWorld {
  protected:
    // A second manager over the same settings, as the next session would make it.
    LevelManager& NextSession() {
        auto& next = engine::CreateGameObject("Levels again").AddComponent<LevelManager>();
        // The settings are assigned before the frame runs, so the new manager already knows its
        // categories and levels when it goes through its first frame.
        next.levelSettings = levels->levelSettings;
        Frame();
        return next;
    }
};

// --- Completion flags --------------------------------------------------------------------

TEST_F(LevelManagerTest, CompletionFlagsAreKeptUnderTheirPositionsAndReadBackNextSession) {
    struct Case {
        int category;
        int level;
        const char* key;
    };
    const std::vector<Case> cases{{0, 0, "Pelloran_LevelComplete_0_0"},
                                  {0, 1, "Pelloran_LevelComplete_0_1"},
                                  {1, 2, "Pelloran_LevelComplete_1_2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(LevelManager::LevelCompleteKey(c.category, c.level), c.key);
        // Each flag is checked before it is set, so a save that also touched a later level in the
        // list would be noticed.
        EXPECT_FALSE(levels->GetLevelCompleted(c.category, c.level));
        levels->SaveLevelCompleted(c.category, c.level, true);
        EXPECT_TRUE(levels->GetLevelCompleted(c.category, c.level));
        EXPECT_TRUE(SaveManager::Load<bool>(c.key));
    }
    // The settings have no such level; the key is formed from the two numbers alone, without
    // checking them.
    EXPECT_EQ(LevelManager::LevelCompleteKey(3, 12), "Pelloran_LevelComplete_3_12")
        << "decimal, no padding";

    const LevelManager& next = NextSession();
    for (const Case& c : cases) {
        EXPECT_TRUE(next.GetLevelCompleted(c.category, c.level)) << c.key;
    }
    // The neighbours of the saved level 1_2 must still read false, so a flag does not spill over
    // within its category.
    EXPECT_FALSE(next.GetLevelCompleted(1, 0));
    EXPECT_FALSE(next.GetLevelCompleted(1, 1));
}

TEST_F(LevelManagerTest, AFlagSetBackToFalseIsSavedAsFalse) {
    levels->SaveLevelCompleted(1, 1, true);
    levels->SaveLevelCompleted(1, 1, false);
    EXPECT_FALSE(levels->GetLevelCompleted(1, 1));
    // Clearing a flag stores false under the key instead of deleting it, so the entry still exists
    // while the next session reads it as not completed.
    EXPECT_TRUE(SaveManager::Exists("Pelloran_LevelComplete_1_1"));
    EXPECT_FALSE(NextSession().GetLevelCompleted(1, 1));
}

TEST_F(LevelManagerTest, PositionsTheSettingsDoNotHaveAreNeitherKeptNorSaved) {
    struct Case {
        int category;
        int level;
    };
    // The settings hold two categories, with two and three levels. Besides the negative positions,
    // the cases are each one past an end: category 2, level 2 of the first and level 3 of the
    // second.
    for (const Case c : {Case{-1, 0}, Case{0, -1}, Case{2, 0}, Case{0, 2}, Case{1, 3}}) {
        SCOPED_TRACE(LevelManager::LevelCompleteKey(c.category, c.level));
        levels->SaveLevelCompleted(c.category, c.level, true);
        EXPECT_FALSE(levels->GetLevelCompleted(c.category, c.level));
        EXPECT_FALSE(SaveManager::Exists(LevelManager::LevelCompleteKey(c.category, c.level)));
    }
    EXPECT_EQ(levels->TotalGetLevelCompletedCount(), 0);
}

TEST_F(LevelManagerTest, CountsFollowTheFlags) {
    EXPECT_EQ(levels->TotalGetLevelCount(), 5);
    EXPECT_EQ(levels->CategoryGetLevelCount(0), 2);
    EXPECT_EQ(levels->CategoryGetLevelCount(1), 3);
    // A category that does not exist counts no levels instead of failing.
    EXPECT_EQ(levels->CategoryGetLevelCount(7), 0);
    levels->SaveLevelCompleted(0, 0, true);
    levels->SaveLevelCompleted(0, 1, true);
    levels->SaveLevelCompleted(1, 2, true);
    EXPECT_EQ(levels->CategoryGetLevelCompletedCount(0), 2);
    EXPECT_EQ(levels->CategoryGetLevelCompletedCount(1), 1);
    // The first category has 2 of its 2 levels done and is complete; the second has 1 of 3 and is
    // not.
    EXPECT_TRUE(levels->CategoryGetComplete(0));
    EXPECT_FALSE(levels->CategoryGetComplete(1));
    EXPECT_EQ(levels->TotalGetLevelCompletedCount(), 3);

    // Saved one by one, all of them go back together.
    SaveManager::DeleteAll();
    levels->SaveLevelsCompleted();
    EXPECT_EQ(NextSession().TotalGetLevelCompletedCount(), 3);
}

// --- Selecting a level -------------------------------------------------------------------

// The level number in analytics is the level's position in its category, from 1; a level
// that is not one of the category's counts as 0.
struct SelectCase {
    const char* name;
    int category;
    int level;  // -1: a copy of level 0, not one of the category's own
    const char* number;
};

// GoogleTest finds this overload by argument type and uses it to describe the parameter, which it
// would otherwise print as raw bytes.
void PrintTo(const SelectCase& c, std::ostream* out) {
    *out << c.name << ", category " << c.category << " level " << c.level;
}

class LevelSelectTest : public leveltest::LevelWorld,
                        public ::testing::WithParamInterface<SelectCase> {};

TEST_P(LevelSelectTest, ALevelHandsItsModeItsPlatformsAndItsThemeToTheRun) {
    const SelectCase c = GetParam();
    const auto& category = Category(c.category);
    // A level is recognised by its address, not its contents. This copy equals level 0 in every
    // value, yet it is not one of the category's own and so is numbered 0.
    const LevelData copy = LevelOf(c.category, 0);
    const LevelData& level = c.level >= 0 ? LevelOf(c.category, c.level) : copy;

    levels->StartGameWithLevelSettings(category, level);

    EXPECT_TRUE(levels->activeDataSet);
    EXPECT_EQ(levels->ActiveLevelNumber(), std::stoi(c.number));
    EXPECT_EQ(manager->gameMode, category.Mode);
    ASSERT_NE(spawner->levelData, nullptr);
    // The identity and position checks apply only to a level that belongs to the category; a copy
    // has no position there to compare.
    if (c.level >= 0) {
        EXPECT_EQ(spawner->levelData.get(), &level) << "the settings' own level, not a copy";
        EXPECT_EQ(levels->ActiveCategory.get(), &category);
        EXPECT_EQ(levels->ActiveCategoryID, c.category);
        EXPECT_EQ(levels->ActiveLevelID, c.level);
    }
    EXPECT_EQ(spawner->levelData->platforms.size(), level.platforms.size());
    EXPECT_EQ(spawner->fireball, levels->levelSettings->fireball);
    EXPECT_EQ(builder->getTheme(), category.Theme);
    // Compares the whole list, so a start reported twice fails as surely as one with a wrong name
    // or number.
    EXPECT_EQ(Progressions(), (std::vector<Progression>{{"Start", category.Name, c.number}}));
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelSelectTest,
                         ::testing::Values(SelectCase{"FirstOfTheFirst", 0, 0, "1"},
                                           SelectCase{"SecondOfTheFirst", 0, 1, "2"},
                                           SelectCase{"ThirdOfTheSecond", 1, 2, "3"},
                                           SelectCase{"NotOneOfTheCategorys", 1, -1, "0"}),
                         [](const ::testing::TestParamInfo<SelectCase>& param) {
                             // The case name becomes part of the test's name, so it may hold only
                             // letters, digits and underscores and must be unique within the
                             // suite.
                             return param.param.name;
                         });

TEST_F(LevelManagerTest, WithNoLevelSelectedTheFirstLevelOfTheFirstCategoryStarts) {
    // Leftover position numbers without a selected level do not count as a selection: the start
    // ignores 1 and 2, falls back to the first level and sets both to 0.
    levels->ActiveCategoryID = 1;
    levels->ActiveLevelID = 2;
    levels->StartGameWithLevelSettings();
    EXPECT_EQ(levels->ActiveCategory.get(), &Category(0));
    EXPECT_EQ(levels->ActiveLevelData.get(), &LevelOf(0, 0));
    EXPECT_EQ(levels->ActiveCategoryID, 0);
    EXPECT_EQ(levels->ActiveLevelID, 0);
    EXPECT_EQ(manager->gameMode, GameMode::SlowMotion);
    EXPECT_EQ(spawner->levelData.get(), &LevelOf(0, 0));
    EXPECT_EQ(Progressions(), (std::vector<Progression>{{"Start", "Slow Motion", "1"}}));
}

TEST_F(LevelManagerTest, StartingAgainReplaysTheSelectedLevel) {
    levels->StartGameWithLevelSettings(Category(1), LevelOf(1, 1));
    // Takes away what the first start handed over, so the second one has to supply the level and
    // the mode again from the manager's own selection.
    spawner->levelData.reset();
    manager->gameMode = GameMode::Standard;
    levels->StartGameWithLevelSettings();
    EXPECT_EQ(spawner->levelData.get(), &LevelOf(1, 1));
    EXPECT_EQ(manager->gameMode, GameMode::Fireball);
    EXPECT_EQ(Progressions(),
              (std::vector<Progression>{{"Start", "Fireball", "2"}, {"Start", "Fireball", "2"}}));
}

TEST_F(LevelManagerTest, AHandedInCategoryIsKeptAfterTheCallersCopyIsGone) {
    {
        // The category is a separate copy on the heap that dies with this block, so the manager
        // must hold its own by the time the lines after it read the name and number.
        const auto category =
            std::make_unique<Kestrow::Pelloran::Level::LevelCategory>(Category(1));
        levels->StartGameWithLevelSettings(*category, category->Levels[2]);
    }
    ASSERT_NE(levels->ActiveCategory, nullptr);
    EXPECT_EQ(levels->ActiveCategory->Name, "Fireball");
    // The level came from Levels[2], so its number counted from 1 is 3, and it must still be found
    // after the caller's category has gone.
    EXPECT_EQ(levels->ActiveLevelNumber(), 3);
    levels->SendLevelFailedAnalytics();
    EXPECT_EQ(Progressions().back(), (Progression{"Fail", "Fireball", "3"}));
}

// --- Completing and failing --------------------------------------------------------------

TEST_F(LevelManagerTest, OnlyTheFirstCompletionIsAnnouncedButEveryOneIsReportedAndSaved) {
    const testsupport::EventCounter announced(Names::OnLevelCompleted);
    levels->StartGameWithLevelSettings(Category(1), LevelOf(1, 1));
    const std::string key = LevelManager::LevelCompleteKey(1, 1);

    levels->ActiveLevelCompleted();
    EXPECT_EQ(announced.count(), 1);
    EXPECT_TRUE(levels->GetLevelCompleted(1, 1));
    EXPECT_TRUE(SaveManager::Load<bool>(key));

    // Deletes only the stored flag; the one in memory stays set. The second completion is
    // therefore not a first one and is not announced, but it must still write the flag and report
    // to analytics.
    SaveManager::Delete(key);
    levels->ActiveLevelCompleted();
    EXPECT_EQ(announced.count(), 1) << "no second announcement";
    EXPECT_TRUE(SaveManager::Load<bool>(key)) << "the flag is saved again";
    EXPECT_EQ(Progressions(), (std::vector<Progression>{{"Start", "Fireball", "2"},
                                                        {"Complete", "Fireball", "2"},
                                                        {"Complete", "Fireball", "2"}}));
}

TEST_F(LevelManagerTest, ACompletedLevelPutsTheClockBackToNormalForTheMenus) {
    levels->StartGameWithLevelSettings(Category(0), LevelOf(0, 0));
    manager->UpdateTimeScale(false);
    // Makes sure the clock really was slowed, since a clock that had stayed at 1 would let the
    // final check pass without anything being reset.
    ASSERT_FLOAT_EQ(engine::Time::timeScale(), 0.25f) << "the settings' slow clock";
    levels->ActiveLevelCompleted();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(LevelManagerTest, AFailedLevelIsReportedWithItsCategoryAndNumber) {
    // Called before a level is selected, so there is no category or number to report and the list
    // must stay empty.
    levels->SendLevelFailedAnalytics();
    EXPECT_TRUE(Progressions().empty()) << "nothing selected, nothing to report";
    levels->StartGameWithLevelSettings(Category(0), LevelOf(0, 1));
    levels->SendLevelFailedAnalytics();
    EXPECT_EQ(Progressions(), (std::vector<Progression>{{"Start", "Slow Motion", "2"},
                                                        {"Fail", "Slow Motion", "2"}}));
}

}  // namespace
