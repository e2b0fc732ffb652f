/*
 * Tests the manager that knows which menu screen is current and keeps a trace of the screens
 * visited on the way there. Many tests start from three breadcrumb screens and a pop-up, drive
 * them through the manager or through the screens' own open and close calls, and compare the
 * resulting state as short strings of letters. Others cover lookup by class, registration when a
 * screen starts, and creation of the manager on demand. The static moveDelay links two screens in
 * time: a closing screen writes its length there and the one that follows waits for it.
 */
#include <algorithm>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "framework/menu/MenuFront.h"
#include "framework/menu/MenuScreenManager.h"
#include "tests/framework/menu/MenuFixture.h"

namespace menutest {
namespace {

using Kestrow::Framework::Menu::MenuFront;

// Both members stay empty until BuildLettered has run, and Trace follows the manager pointer, so a
// test that wants letters must build them first.
class MenuScreenManagerTest : public MenuFixture {
  protected:
    // Screens A, B, C in the breadcrumbs and the pop-up P, started with a manager.
    void BuildLettered() {
        // Screens register while they start, which happens in the frame below, and only if a
        // manager exists by then.
        manager = &CreateManager();
        for (const char* name : {"A", "B", "C"}) {
            screens[name[0]] = &CreateScreen(name);
        }
        // The false makes P a pop-up: it can become current but never enters the trace.
        screens['P'] = &CreateScreen("P", false);
        Frame();
    }

    // Oldest visit first. A screen that is not in the map appears as '-', so an unexpected entry
    // still shows in the comparison.
    std::string Trace() const {
        std::string trace;
        for (const engine::Ref<MenuScreenBase>& screen : manager->screensVisitedTrace) {
            trace += Letter(screen.get());
        }
        return trace;
    }
    // Compares addresses only, and answers '-' for null, which the tables use for "none". The map
    // must hold no null pointer, or null would match that entry's letter; indexing it with an
    // unknown letter would insert one.
    char Letter(const MenuScreenBase* screen) const {
        for (const auto& [letter, candidate] : screens) {
            if (candidate == screen) {
                return letter;
            }
        }
        return '-';
    }

    MenuScreenManager* manager = nullptr;
    std::map<char, MenuScreenBase*> screens;
};

TEST_F(MenuScreenManagerTest, BreadcrumbsRecordVisitsAndFallBackFromPopUps) {
    struct Case {
        const char* label;
        const char* steps;  // pairs: 'v' visit or 'l' leave, then the screen
        const char* trace;
        char current;  // '-' for none
    };
    // Visiting A, B and C gives ABC, and visiting B again cuts everything behind it, leaving AB
    // instead of ABCB. Leaving matters only for a pop-up, since a breadcrumb screen remains
    // current until another is visited.
    const Case cases[] = {
        {"visiting a screen again cuts the trace back to it", "vAvBvCvB", "AB", 'B'},
        {"back to the first screen", "vAvBvCvA", "A", 'A'},
        {"a pop-up becomes current without entering the trace", "vAvP", "A", 'P'},
        {"leaving a pop-up falls back to the last traced screen", "vAvBvPlP", "AB", 'B'},
        {"leaving a breadcrumb screen keeps it current", "vAvBlB", "AB", 'B'},
        {"leaving with nothing current does nothing", "lA", "", '-'},
        {"leaving a pop-up over an empty trace leaves nothing current", "vPlP", "", '-'},
    };
    BuildLettered();
    for (const Case& c : cases) {
        // The rows share one manager, so the state left by the row before is removed first.
        manager->screensVisitedTrace.clear();
        manager->currentScreen.Reset();
        const std::string steps = c.steps;
        for (std::size_t i = 0; i + 1 < steps.size(); i += 2) {
            // Uses at() so that a mistyped letter throws instead of inserting a null screen.
            MenuScreenBase& screen = *screens.at(steps[i + 1]);
            if (steps[i] == 'v') {
                manager->VisitScreen(screen);
            } else {
                manager->LeaveScreen(screen);
            }
        }
        EXPECT_EQ(Trace(), c.trace) << c.label;
        EXPECT_EQ(Letter(manager->GetCurrentScreen()), c.current) << c.label;
        const std::string trace = c.trace;
        // The last screen is the end of the trace, not the current one: after "vAvP" it is A while
        // P is current.
        EXPECT_EQ(Letter(manager->GetLastScreen()), trace.empty() ? '-' : trace.back()) << c.label;
    }
}

TEST_F(MenuScreenManagerTest, APopUpClosingGivesTheCurrentPlaceBack) {
    BuildLettered();
    screens['A']->OpenMenu();
    screens['B']->OpenMenu();
    screens['P']->OpenMenu();
    EXPECT_EQ(Letter(manager->GetCurrentScreen()), 'P');
    EXPECT_EQ(Trace(), "AB");
    // No frame runs between these calls and the checks, so opening and closing have to update the
    // manager immediately.
    screens['P']->CloseMenu();
    EXPECT_EQ(Letter(manager->GetCurrentScreen()), 'B');
    screens['B']->CloseMenu();
    EXPECT_EQ(Letter(manager->GetCurrentScreen()), 'B') << "the next screen opened takes over";
    EXPECT_EQ(Trace(), "AB");
}

TEST_F(MenuScreenManagerTest, ADestroyedScreenDropsOutOfTheTrace) {
    BuildLettered();
    for (const char letter : {'A', 'B', 'C'}) {
        manager->VisitScreen(*screens[letter]);
    }
    engine::Destroy(screens['C']->gameObject());
    Frame();
    // The map holds plain pointers, so the entry for the destroyed screen is dropped before Letter
    // goes through it.
    screens.erase('C');
    EXPECT_EQ(Letter(manager->GetLastScreen()), 'B');
    EXPECT_EQ(Trace(), "AB");
    EXPECT_EQ(manager->GetMenuScreen("C"), nullptr);
}

TEST_F(MenuScreenManagerTest, GoingBackClosesTheCurrentScreenAndOpensThePreviousAfterItsClose) {
    BuildLettered();
    for (const char letter : {'A', 'B', 'C'}) {
        screens[letter]->OpenMenu();
    }
    Seconds(0.5F);
    MenuScreenBase& b = *screens['B'];
    MenuScreenBase& c = *screens['C'];
    // Written after the screens have started, as starting derives the lengths anew. The two values
    // differ so that the checks below can tell whose length B uses.
    c.screenTransitionOutDuration = 1.0F;
    b.screenTransitionInDuration = 0.25F;
    // B is still visible from its own opening. Hiding it here means that Shown(b) can turn true
    // only by the reopening.
    b.menuScreen->SetActive(false);
    ASSERT_EQ(Trace(), "ABC");

    // The trace and the current screen change at once, while the visible change takes time. C's
    // length of 1.0 s goes into moveDelay, and B waits on that value.
    manager->GoToPreviousScreen();
    EXPECT_EQ(Trace(), "AB");
    EXPECT_EQ(manager->GetCurrentScreen(), &b);
    EXPECT_TRUE(c.isAnimating) << "C starts closing at once";
    EXPECT_FALSE(Interactive(c));
    EXPECT_FLOAT_EQ(MenuScreenManager::moveDelay, 1.0F);

    // Stops one frame short of C's 1.0 s. Together with the single frame below, this pins the
    // handover to the exact frame.
    Frames(kFramesPerSecond - 1);
    EXPECT_FALSE(Shown(b)) << "B waits for C's close";
    EXPECT_TRUE(Shown(c));
    Frame();
    EXPECT_TRUE(Shown(b));
    EXPECT_FALSE(Shown(c));
    EXPECT_FALSE(Interactive(b)) << "B now moves in";
    // Having waited, B moves for the delay it waited on (C's close), not for its own length.
    Frames(kFramesPerSecond - 1);
    EXPECT_FALSE(Interactive(b));
    Frame();
    EXPECT_TRUE(Interactive(b));
    EXPECT_FALSE(b.isAnimating);
    // B moved for a full second, but it leaves its own length of 0.25 s for whichever screen waits
    // next.
    EXPECT_FLOAT_EQ(MenuScreenManager::moveDelay, 0.25F);
}

TEST_F(MenuScreenManagerTest, GoingBackFromTheOnlyScreenLeavesNothingCurrent) {
    BuildLettered();
    MenuScreenBase& a = *screens['A'];
    a.OpenMenu();
    Frame();
    manager->GoToPreviousScreen();
    EXPECT_EQ(Trace(), "");
    EXPECT_EQ(manager->GetCurrentScreen(), nullptr);
    // A has no animations and so a close of zero length, which one frame completes.
    Frame();
    EXPECT_FALSE(Shown(a));

    // Repeats the call with an empty trace and no current screen.
    manager->GoToPreviousScreen();
    EXPECT_EQ(manager->GetCurrentScreen(), nullptr);
}

TEST_F(MenuScreenManagerTest, ClosingTheCurrentScreenClosesItWithoutDelay) {
    BuildLettered();
    MenuScreenBase& a = *screens['A'];
    a.OpenMenu();
    Frame();
    // Far longer than the single frame that follows, so A would still be visible if the close
    // waited for it. The close then replaces it with A's own length, zero.
    MenuScreenManager::moveDelay = 5.0F;
    manager->CloseCurrentScreen();
    Frame();
    EXPECT_FALSE(Shown(a)) << "a close without delay does not wait for the shared delay";
    EXPECT_FLOAT_EQ(MenuScreenManager::moveDelay, 0.0F);

    // With nothing current the call has to return without reaching for a screen. No check follows;
    // returning is enough.
    manager->currentScreen.Reset();
    manager->CloseCurrentScreen();
}

TEST_F(MenuScreenManagerTest, ScreensAreFoundByTheirExactClass) {
    MenuScreenManager& created = CreateManager();
    // The derived screen is created first on purpose: a lookup that also accepted derived classes
    // would return it for TestScreen.
    DerivedTestScreen& derived = CreateScreen<DerivedTestScreen>("derived");
    TestScreen& plain = CreateScreen<TestScreen>("plain");
    TestScreen& second = CreateScreen<TestScreen>("second plain");
    Frame();
    ASSERT_EQ(created.menuScreens.size(), 3U);

    struct Case {
        const char* label;
        MenuScreenBase* found;
        MenuScreenBase* expected;
    };
    // The lookups run while the table is built, before any screen is destroyed. Names are compared
    // with class names, with or without namespaces, so the object name "plain" finds nothing. Of
    // two screens with the same class, the one registered first is returned.
    const Case cases[] = {
        {"the class, registered after a class derived from it", created.GetMenuScreen<TestScreen>(),
         &plain},
        {"the derived class", created.GetMenuScreen<DerivedTestScreen>(), &derived},
        {"a base class no screen has exactly", created.GetMenuScreen<MenuScreenBase>(), nullptr},
        {"a class with no screen", created.GetMenuScreen<MenuFront>(), nullptr},
        {"by type", created.GetMenuScreen(typeid(DerivedTestScreen)), &derived},
        {"by name", created.GetMenuScreen("TestScreen"), &plain},
        {"by name with its namespaces", created.GetMenuScreen("menutest::DerivedTestScreen"),
         &derived},
        {"by the name of a base class", created.GetMenuScreen("MenuScreenBase"), nullptr},
        {"by a name that is no class", created.GetMenuScreen("plain"), nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.found, c.expected) << c.label;
    }

    engine::Destroy(plain.gameObject());
    Frame();
    EXPECT_EQ(created.GetMenuScreen<TestScreen>(), &second) << "a destroyed screen is absent";
}

TEST_F(MenuScreenManagerTest, OnlyScreensStartingWhileAManagerExistsAreRegistered) {
    TestScreen& early = CreateScreen("early");
    Frame();
    EXPECT_FALSE(MenuScreenManager::InstanceExists()) << "a starting screen creates no manager";

    MenuScreenManager& created = CreateManager();
    DerivedTestScreen& late = CreateScreen<DerivedTestScreen>("late");
    Frame();
    // Null for two reasons: the early screen started before there was a manager, and the late one
    // has a derived class, which an exact lookup does not accept.
    EXPECT_EQ(created.GetMenuScreen<TestScreen>(), nullptr);
    EXPECT_EQ(created.GetMenuScreen<DerivedTestScreen>(), &late);
    EXPECT_EQ(created.menuScreens.size(), 1U);

    // Opening still works for the unregistered screen, and makes it current.
    early.OpenMenu();
    EXPECT_EQ(created.GetCurrentScreen(), &early);
}

TEST_F(MenuScreenManagerTest, OpeningAScreenWithNoManagerCreatesOne) {
    TestScreen& lonely = CreateScreen("lonely");
    Frame();
    lonely.OpenMenu();
    // Asked before the first use of Instance(), so that the answer speaks for OpenMenu alone.
    ASSERT_TRUE(MenuScreenManager::InstanceExists());
    EXPECT_EQ(MenuScreenManager::Instance().GetCurrentScreen(), &lonely);
    EXPECT_EQ(MenuScreenManager::Instance().GetLastScreen(), &lonely);
}

TEST_F(MenuScreenManagerTest, ScreenClassNamesListTheFrameworkScreensAndEveryRegisteredClass) {
    CreateManager();
    CreateScreen<DerivedTestScreen>("derived");
    Frame();
    const std::vector<std::string> names = MenuScreenManager::GetMenuScreenBaseNames();
    // The first three are listed although no such screen was created here, while the last gets in
    // through the registered screen. A count of one also rules out repeated names.
    for (const char* name : {"MenuScreenBase", "MenuFront", "MenuHighScore", "DerivedTestScreen"}) {
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
    }
}

}  // namespace
}  // namespace menutest
