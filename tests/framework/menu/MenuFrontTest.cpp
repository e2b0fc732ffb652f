/*
 * Checks that the front menu screen shows a running score and a best score taken from two stats,
 * and passes its reloads on to handlers placed below it. The fixture creates the stats first, then
 * CreateFront builds the screen with two text components that the tests read back. A test either
 * writes a stat silently with SetStat, so that the texts wait for the next reload, or sends a game
 * event, which changes the stat and refreshes the texts together. Frame and Seconds move time on
 * for whatever depends on start-up or a delay.
 */
#include <string>

#include <gtest/gtest.h>

#include "framework/events/GameEventManager.h"
#include "framework/menu/IMenuReloadHandler.h"
#include "framework/menu/MenuFront.h"
#include "framework/stats/StatValue.h"
#include "platform/engine/ui/Text.h"
#include "tests/framework/menu/MenuFixture.h"

namespace menutest {
namespace {

using Kestrow::Framework::Events::GameEventArgs;
using Kestrow::Framework::Events::GameEventManager;
using Kestrow::Framework::Menu::IMenuReloadHandler;
using Kestrow::Framework::Menu::MenuFront;
using Kestrow::Framework::Stats::StatType;
using Kestrow::Framework::Stats::StatValue;

// Must be a component as well as a handler, since a reload finds its handlers on the game objects
// below the screen. The count tells one reload from two, which a flag could not.
class ReloadProbe : public engine::Component, public IMenuReloadHandler {
  public:
    void OnMenuReload() override { ++reloads; }
    int reloads = 0;
};

class MenuFrontTest : public MenuFixture {
  protected:
    // Each stat is bound here to the event that feeds it. A Current stat adds the event's value,
    // while a Top stat takes it when it beats the value held. The stats must exist before a screen
    // wakes, because waking already reads them.
    MenuFrontTest() {
        CreateStats({{"Score", "OnScoreIncrease", StatType::Current},
                     {"TopScore", "UpdateScore", StatType::Top}});
    }

    // The callback hangs both texts under the screen's own root and hands them to the screen.
    // Until this has run, current and best are null, so a test calls it before touching either.
    MenuFront& CreateFront() {
        return CreateScreen<MenuFront>("front", true, [this](MenuFront& screen) {
            engine::GameObject& root = *screen.menuScreen;
            current = &engine::CreateGameObject("score", &root).AddComponent<engine::ui::Text>();
            best = &engine::CreateGameObject("best", &root).AddComponent<engine::ui::Text>();
            screen.scoreCurrent = current;
            screen.scoreBest = best;
        });
    }

    // Changes the stat without sending its event, so a screen already built keeps its old text
    // until it reloads. The stat is looked up by name and used unchecked, so the name must be one
    // the constructor created.
    static void SetStat(const char* name, int value) {
        StatManager::Instance().GetStatFromName(name)->SetStatValue(StatValue(value));
    }

    engine::ui::Text* current = nullptr;
    engine::ui::Text* best = nullptr;
};

// A zero is a score like any other: after the saves are deleted the front screen must not
// keep the last score up.
TEST_F(MenuFrontTest, EveryReloadShowsTheScoreAsTheStatHoldsIt) {
    struct Case {
        const char* label;
        bool firstUpdate;
        int score;
        int best;
        const char* shownScore;
    };
    const Case cases[] = {
        {"the first reload shows a zero score", true, 0, 12, "0"},
        {"later a zero score shows too (saves deleted)", false, 0, 15, "0"},
        {"later a real score shows", false, 7, 15, "7"},
        {"the first reload shows a real score", true, 9, 9, "9"},
    };
    MenuFront& front = CreateFront();
    for (const Case& c : cases) {
        // No case expects 42, so a reload that leaves the text alone cannot pass by luck.
        current->SetText("42");
        front.firstUpdate = c.firstUpdate;
        SetStat("Score", c.score);
        SetStat("TopScore", c.best);
        front.Reload();
        EXPECT_EQ(current->text(), c.shownScore) << c.label;
        EXPECT_EQ(best->text(), std::to_string(c.best)) << c.label << ": the best always shows";
        EXPECT_FALSE(front.firstUpdate) << c.label;
    }
}

TEST_F(MenuFrontTest, TheScoresFollowTheirStats) {
    SetStat("Score", 3);
    SetStat("TopScore", 20);
    MenuFront& front = CreateFront();
    EXPECT_EQ(current->text(), "3") << "shown as it wakes";
    EXPECT_EQ(best->text(), "20");
    Frame();

    struct Case {
        const char* label;
        const char* event;
        int value;
        const char* score;
        const char* bestScore;
    };
    // The rows build on each other and must stay in this order. The score goes from 3 to 3 + 5 = 8
    // and is untouched by the later events; the best stays at 20 when 15 arrives and moves to 30
    // when 30 does.
    const Case cases[] = {
        {"points scored", "OnScoreIncrease", 5, "8", "20"},
        {"a run below the best", "UpdateScore", 15, "8", "20"},
        {"a new best", "UpdateScore", 30, "8", "30"},
    };
    for (const Case& c : cases) {
        GameEventManager::Instance().Notify(c.event, GameEventArgs{c.value});
        EXPECT_EQ(current->text(), c.score) << c.label;
        EXPECT_EQ(best->text(), c.bestScore) << c.label;
    }
    EXPECT_FALSE(front.isAnimating);
}

TEST_F(MenuFrontTest, TheScreenOpensByItselfASecondAfterItStarts) {
    MenuFront& front = CreateFront();
    Frame();
    Seconds(0.9F);
    EXPECT_FALSE(Shown(front));
    // Written at 0.9 s, after the texts were filled on waking, so 11 can come only from the reload
    // at the opening. The next 0.2 s carry the clock to 1.1 s, past the second.
    SetStat("Score", 11);
    Seconds(0.2F);
    EXPECT_TRUE(Shown(front));
    EXPECT_EQ(current->text(), "11") << "reloaded as it opens";
    ASSERT_TRUE(MenuScreenManager::InstanceExists());
    EXPECT_EQ(MenuScreenManager::Instance().GetCurrentScreen(), &front);
}

TEST_F(MenuFrontTest, AReloadReachesTheActiveHandlersBelowTheScreen) {
    MenuFront& front = CreateFront();
    // The panel puts the probes two levels below the screen, so a search of direct children alone
    // would miss them.
    engine::GameObject& panel = engine::CreateGameObject("panel", front.menuScreen.get());
    auto& shown = engine::CreateGameObject("button", &panel).AddComponent<ReloadProbe>();
    engine::GameObject& off = engine::CreateGameObject("off", &panel);
    off.SetActive(false);
    auto& hidden = off.AddComponent<ReloadProbe>();
    auto& elsewhere = engine::CreateGameObject("elsewhere").AddComponent<ReloadProbe>();
    Frame();
    EXPECT_EQ(shown.reloads, 0) << "nothing reaches a closed screen's buttons";

    front.OpenMenu();
    // Opening and this explicit reload together give the button a count of one, not two.
    front.Reload();
    EXPECT_EQ(shown.reloads, 1);
    GameEventManager::Instance().Notify("UpdateScore", GameEventArgs{5});
    EXPECT_EQ(shown.reloads, 2) << "a stat change reloads the open screen's buttons too";
    EXPECT_EQ(hidden.reloads, 0);
    EXPECT_EQ(elsewhere.reloads, 0);
}

TEST_F(MenuFrontTest, TheScreenReloadsWheneverItBecomesActive) {
    MenuFront& front = CreateFront();
    Frame();
    SetStat("Score", 4);
    SetStat("TopScore", 40);
    // Switching off triggers no reload: the text still reads 0 although the stat already holds 4.
    front.gameObject().SetActive(false);
    EXPECT_EQ(current->text(), "0");
    front.gameObject().SetActive(true);
    EXPECT_EQ(current->text(), "4");
    EXPECT_EQ(best->text(), "40");
}

TEST_F(MenuFrontTest, WithoutAStatManagerTheScoresReadZero) {
    // The manager has to be gone before the screen is built, because the screen reads its scores
    // as it wakes. The frame lets the destruction take effect.
    engine::Destroy(StatManager::Instance().gameObject());
    Frame();
    ASSERT_FALSE(StatManager::InstanceExists());
    MenuFront& front = CreateFront();
    Frame();
    EXPECT_EQ(current->text(), "0");
    EXPECT_EQ(best->text(), "0");
    front.Reload();
    EXPECT_FALSE(StatManager::InstanceExists()) << "reading creates no manager";
}

}  // namespace
}  // namespace menutest
