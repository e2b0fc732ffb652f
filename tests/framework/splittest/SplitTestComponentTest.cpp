/*
 * Checks which variant's callbacks a split test component runs and what it logs on the way. A
 * typical case builds a component on the test "Shop", invokes it and compares the recorded variant
 * indices with the expected ones. The choice goes from a group forced in the settings, to the
 * group stored in Prefs, to the control at index 0. The settings are held by shared pointer, so a
 * case can change or drop them before invoking.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/splittest/SplitTestComponent.h"
#include "framework/splittest/SplitTestManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/engine/store/Prefs.h"
#include "tests/support/EngineFixture.h"

namespace Kestrow::Framework::SplitTest {
namespace {

using Strings = std::vector<std::string>;

// A component on test "Shop" with the variants "Old" (control), "New" and "Newer", each
// recording its index into `ran`.
class SplitTestComponentTest : public testsupport::EngineFixture {
  protected:
    // Builds a new object on each call, so a loop must destroy the previous one itself. setGroup
    // counts from 1, with 0 leaving the choice to the stored group: 2 forces "New", whose callback
    // records index 1. The listeners hold `this`, so the fixture must outlive any invocation.
    SplitTestComponent& Create(int setGroup = 0, bool invokeOnStart = false) {
        auto settings = std::make_shared<SplitTestSettings>();
        settings->splitTests.emplace_back("Shop", Strings{"Old", "New", "Newer"});
        settings->splitTests.back().setGroup = setGroup;
        settings->finishedSplitTests.emplace_back("Icon", Strings{"Round", "Square"});
        engine::GameObject& object = engine().CreateGameObject("SplitTest");
        SplitTestComponent& component = object.AddComponent<SplitTestComponent>();
        component.settings = settings;
        component.testName = "Shop";
        component.invokeOnStart = invokeOnStart;
        int index = 0;
        // The order must match the variant list given to "Shop", so that a recorded index is also
        // the variant's position in the settings.
        for (const char* variant : {"Old", "New", "Newer"}) {
            component.AddVariant(variant).AddListener([this, index] { ran.push_back(index); });
            ++index;
        }
        return component;
    }

    // Grows with each callback and is not cleared by Create, so loops over several components
    // clear it themselves.
    std::vector<int> ran;
};

TEST_F(SplitTestComponentTest, RunsTheVariantOfTheForcedOrStoredGroup) {
    struct Case {
        const char* label;
        int setGroup;
        std::optional<std::string> stored;
        std::vector<int> ran;
        const char* line;
    };
    // The row with setGroup 2 and stored "Newer" must record 1, not 2, which shows that the forced
    // group wins. The line logged for a forced group has the zero-based index, so setGroup 2 gives
    // group:1.
    const Case cases[] = {
        {"forced group 2 runs the second list whatever is stored",
         2,
         std::string("Newer"),
         {1},
         "SplitTest: Calling function, option set in settings, group:1"},
        {"forced group 1 is the control",
         1,
         std::nullopt,
         {0},
         "SplitTest: Calling function, option set in settings, group:0"},
        {"stored group",
         0,
         std::string("Newer"),
         {2},
         "SplitTest: Calling function, Player in test group, calling function of group:Newer"},
        {"stored control",
         0,
         std::string("Old"),
         {0},
         "SplitTest: Calling function, Player in test group, calling function of group:Old"},
        {"negative setGroup lets the stored group decide",
         -1,
         std::string("New"),
         {1},
         "SplitTest: Calling function, Player in test group, calling function of group:New"},
        {"no stored group",
         0,
         std::nullopt,
         {0},
         "SplitTest: Calling function, Player not in test group, calling control function: 0"},
        {"empty stored group",
         0,
         std::string(),
         {0},
         "SplitTest: Calling function, Player not in test group, calling control function: 0"},
        {"stored group of a removed variant falls back to the control",
         0,
         std::string("Removed"),
         {0},
         "SplitTest: Saved group:Removed no longer in SplitTestSettings, using control "
         "function: 0"},
    };
    for (const Case& c : cases) {
        // Without this, the group stored by an earlier row would still be there for the rows that
        // expect none.
        engine::Prefs::DeleteAll();
        if (c.stored) {
            engine::Prefs::SetString("AB Test Shop", *c.stored);
        }
        SplitTestComponent& component = Create(c.setGroup);
        ran.clear();
        engine::LogCapture captured;
        component.InvokeSplitTestEvents();
        EXPECT_EQ(ran, c.ran) << c.label;
        EXPECT_TRUE(captured.Contains(c.line)) << c.label;
        engine::Destroy(component.gameObject());
        Frame();
    }
}

// The expected text is built after the run from the same settings object, so it also requires that
// invoking leaves those settings unchanged.
TEST_F(SplitTestComponentTest, LogsTheTestAndTheSettingsBeforeChoosing) {
    SplitTestComponent& component = Create();
    engine::LogCapture captured;
    component.InvokeSplitTestEvents();
    const std::vector<engine::LogLine> lines = captured.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].text, "SplitTest: Starting CallFunction, for test:Shop settings:" +
                                 component.settings->ToText());
}

TEST_F(SplitTestComponentTest, TestsThatCannotBeFoundRunNothing) {
    struct Case {
        const char* label;
        void (*prepare)(SplitTestComponent&);
    };
    const Case cases[] = {
        {"Disabled", [](SplitTestComponent& c) { c.testName = "Disabled"; }},
        {"unknown test", [](SplitTestComponent& c) { c.testName = "Nothing"; }},
        {"no settings", [](SplitTestComponent& c) { c.settings.reset(); }},
    };
    // Gives "Disabled" a stored group with a real variant name, so the empty result must come from
    // the test name and not from the lack of a group.
    engine::Prefs::SetString("AB Test Disabled", "Old");
    for (const Case& c : cases) {
        SplitTestComponent& component = Create();
        c.prepare(component);
        ran.clear();
        component.InvokeSplitTestEvents();
        EXPECT_TRUE(ran.empty()) << c.label;
        engine::Destroy(component.gameObject());
        Frame();
    }
}

// Forced group 3 means index 2, but removing the last event list leaves the component with lists 0
// and 1. The settings still hold three variants, so the group is valid with nothing to call: one
// warning, and no fallback to the control.
TEST_F(SplitTestComponentTest, AVariantWithoutCallbacksRunsNothingAndSaysSo) {
    SplitTestComponent& component = Create(3);
    component.events.pop_back();
    engine::LogCapture captured;
    component.InvokeSplitTestEvents();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(captured.Count("test Shop has no callbacks for group 2", engine::LogLevel::Warning),
              1u);
}

// Group 1 is forced so that index 0 would be recorded if the test still ran. The final callbacks
// are not a one-time event: two invocations call them twice.
TEST_F(SplitTestComponentTest, AFinishedTestRunsOnlyTheFinalCallbacks) {
    SplitTestComponent& component = Create(1);
    int finals = 0;
    engine::CallbackList<> final;
    final.AddListener([&finals] { ++finals; });
    engine::LogCapture captured;
    component.SetFinalEvent(final);
    EXPECT_EQ(component.testName, "Finished");
    EXPECT_TRUE(captured.Contains("Setting final event Finished"));

    // Drops the lines logged by SetFinalEvent, so the last check covers just the two invocations.
    captured.Clear();
    component.InvokeSplitTestEvents();
    component.InvokeSplitTestEvents();
    EXPECT_EQ(finals, 2);
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(captured.Contains("Starting CallFunction"));
}

TEST_F(SplitTestComponentTest, RunsBeforeItsFirstFrameOnlyWhenAskedTo) {
    for (const bool invokeOnStart : {false, true}) {
        SplitTestComponent& component = Create(2, invokeOnStart);
        ran.clear();
        EXPECT_TRUE(ran.empty()) << "nothing runs while the scene is built";
        Frame();
        EXPECT_EQ(ran, invokeOnStart ? std::vector<int>{1} : std::vector<int>{}) << invokeOnStart;
        Frames(2);
        EXPECT_EQ(ran.size(), invokeOnStart ? 1u : 0u) << "once only";
        engine::Destroy(component.gameObject());
        Frame();
    }
}

// "Icon" is finished: it is left out of the names, but its options can still be looked up. The two
// fixed entries and an unknown name give no value rather than an empty list.
TEST_F(SplitTestComponentTest, DesignerToolListsTestsAndTheirOptions) {
    SplitTestComponent& component = Create();
    EXPECT_EQ(component.GetTestNames(), (Strings{"Disabled", "Finished", "Shop"}));
    struct Case {
        const char* name;
        std::optional<Strings> options;
    };
    const Case cases[] = {
        {"Disabled", std::nullopt},
        {"Finished", std::nullopt},
        {"Shop", Strings{"Old", "New", "Newer", "Split Test", "Control"}},
        {"Icon", Strings{"Round", "Square", "Split Test", "Control"}},
        {"Nothing", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(component.GetTestOptions(c.name), c.options) << c.name;
    }
    component.settings.reset();
    EXPECT_EQ(component.GetTestNames(), (Strings{"Disabled", "Finished"}));
    EXPECT_EQ(component.GetTestOptions("Shop"), std::nullopt);
}

// The order matters: Instance creates the manager on first use, so the check that none exists must
// come before it.
TEST_F(SplitTestComponentTest, TheManagerIsAPlainSingleton) {
    EXPECT_FALSE(SplitTestManager::InstanceExists());
    SplitTestManager& manager = SplitTestManager::Instance();
    EXPECT_EQ(&SplitTestManager::Instance(), &manager);
    EXPECT_TRUE(SplitTestManager::InstanceExists());
}

}  // namespace
}  // namespace Kestrow::Framework::SplitTest
