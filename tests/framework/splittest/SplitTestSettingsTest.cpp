/*
 * Checks the split test records, the settings that hold them and the loading of those settings
 * from a designer asset. Records are first built and edited in memory, then settings are read from
 * JSON, and last the game's file and a set of broken ones go through Load. A load that fails still
 * returns settings, but without tests, and logs one error. The asset folder is global state, so
 * the broken files sit in a temporary folder that is swapped in and put back.
 */
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "framework/splittest/SplitTestSettings.h"
#include "platform/engine/DesignerAsset.h"
#include "platform/engine/Log.h"
#include "tests/support/ScopedDataFolder.h"

namespace Kestrow::Framework::SplitTest {
namespace {

using Strings = std::vector<std::string>;
using SplitTest = SplitTestSettings::SplitTest;

// Points the designer assets at a folder of the test's for as long as it lives.
class AssetFolder {
  public:
    // The old folder is read in the initializer, before the body replaces it; the other order
    // would save the new folder and lose the old one.
    explicit AssetFolder(const std::filesystem::path& folder)
        : previous_(engine::DesignerAsset::Folder()) {
        engine::DesignerAsset::SetFolder(folder);
    }
    // Runs also when a fatal assertion returns early, so tests that follow read the previous
    // folder again.
    ~AssetFolder() { engine::DesignerAsset::SetFolder(previous_); }
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

  private:
    std::filesystem::path previous_;
};

// eventOptions holds the variants alone, while options also has the two tool entries that
// construction puts after them. AddEvent appends to both lists, so "Newer" lands behind "Control"
// in options. Removal goes by name in both, and an unknown name leaves the variants as they are.
TEST(SplitTestRecordTest, VariantsGetCallbacksAndDesignersSeeTheToolEntriesAfterThem) {
    SplitTest test("Shop", {"Old", "New"});
    EXPECT_EQ(test.name, "Shop");
    EXPECT_EQ(test.GetEventOptions(), (Strings{"Old", "New"}));
    EXPECT_EQ(test.options, (Strings{"Old", "New", "Split Test", "Control"}));
    EXPECT_EQ(test.setGroup, 0);
    EXPECT_TRUE(test.expanded);

    test.AddEvent("Newer");
    EXPECT_EQ(test.GetEventOptions(), (Strings{"Old", "New", "Newer"}));
    EXPECT_EQ(test.options, (Strings{"Old", "New", "Split Test", "Control", "Newer"}));
    test.RemoveEvent("New");
    EXPECT_EQ(test.GetEventOptions(), (Strings{"Old", "Newer"}));
    EXPECT_EQ(test.options, (Strings{"Old", "Split Test", "Control", "Newer"}));
    test.RemoveEvent("Missing");
    EXPECT_EQ(test.GetEventOptions(), (Strings{"Old", "Newer"}));
}

// "B" is in both lists with different variants, so the variant found tells which list was searched
// first. Unknown and empty names give null.
TEST(SplitTestSettingsTest, FindsRunningTestsBeforeFinishedOnes) {
    SplitTestSettings settings;
    settings.splitTests.emplace_back("A", Strings{"x"});
    settings.splitTests.emplace_back("B", Strings{"running"});
    settings.finishedSplitTests.emplace_back("B", Strings{"finished"});
    settings.finishedSplitTests.emplace_back("C", Strings{"y"});
    struct Case {
        const char* name;
        const char* firstVariant;  // nullptr: no test
    };
    const Case cases[] = {{"A", "x"}, {"B", "running"}, {"C", "y"}, {"D", nullptr}, {"", nullptr}};
    for (const Case& c : cases) {
        const SplitTest* found = std::as_const(settings).GetSplitTestByName(c.name);
        if (c.firstVariant == nullptr) {
            EXPECT_EQ(found, nullptr) << c.name;
        } else {
            ASSERT_NE(found, nullptr) << c.name;
            EXPECT_EQ(found->eventOptions.front(), c.firstVariant) << c.name;
        }
    }
}

// The whole text is compared, so the key order and the default percentage of 5.0 are part of the
// format. The adjacent literals join into one string with nothing between them.
TEST(SplitTestSettingsTest, TextFormNamesEveryTestAndItsVariants) {
    SplitTestSettings settings;
    settings.splitTests.emplace_back("LoadingScreen", Strings{"With", "Without"});
    settings.splitTests.back().setGroup = 2;
    EXPECT_EQ(settings.ToText(),
              R"({"percentagePerGroup":5.0,"splitTests":[{"name":"LoadingScreen",)"
              R"("options":["With","Without","Split Test","Control"],)"
              R"("eventOptions":["With","Without"],"setGroup":2,"expanded":true}],)"
              R"("finishedSplitTests":[]})");
}

// The asset has one "variants" list, from which both eventOptions and options are filled, the tool
// entries being added on reading. A record that leaves out setGroup gets 0.
TEST(SplitTestAssetTest, ReadsTestsFromDesignerData) {
    const nlohmann::json json = nlohmann::json::parse(R"({
        "percentagePerGroup": 10,
        "splitTests": [{"name": "Shop", "variants": ["Old", "New"], "setGroup": 2}],
        "finishedSplitTests": [{"name": "Icon", "variants": ["Round"], "expanded": false}]
    })");
    const SplitTestSettings settings =
        SplitTestSettings::FromAsset(engine::DesignerAsset::FromJson(json, "splittests.json"));
    EXPECT_FLOAT_EQ(settings.percentagePerGroup, 10.0f);
    ASSERT_EQ(settings.splitTests.size(), 1u);
    EXPECT_EQ(settings.splitTests[0].name, "Shop");
    EXPECT_EQ(settings.splitTests[0].eventOptions, (Strings{"Old", "New"}));
    EXPECT_EQ(settings.splitTests[0].options, (Strings{"Old", "New", "Split Test", "Control"}));
    EXPECT_EQ(settings.splitTests[0].setGroup, 2);
    ASSERT_EQ(settings.finishedSplitTests.size(), 1u);
    EXPECT_FALSE(settings.finishedSplitTests[0].expanded);
    EXPECT_EQ(settings.finishedSplitTests[0].setGroup, 0);
}

// Load returns empty settings on failure, so the error count tells a broken file from a test that
// is merely absent. The order of the variants matters because the first one is the control.
TEST(SplitTestAssetTest, TheGameAssetHoldsTheLoadingScreenTestWithTheScreenAsControl) {
    engine::LogCapture captured;
    const std::shared_ptr<const SplitTestSettings> settings = SplitTestSettings::Load();
    EXPECT_EQ(captured.Count("SplitTest", engine::LogLevel::Error), 0u);
    const SplitTest* loading = settings->GetSplitTestByName("LoadingScreen");
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->eventOptions, (Strings{"WithLoadingScreen", "WithoutLoadingScreen"}));
    EXPECT_EQ(loading->setGroup, 0) << "the player's group decides";
}

// One bad field discards the whole file: the rows with a percentage out of range also hold a valid
// test "T", which must not be loaded either. Callers get an empty object rather than null.
TEST(SplitTestAssetTest, AMalformedFileLogsOneLineWithFileAndFieldAndNoTestRuns) {
    struct Case {
        const char* label;
        const char* text;
        const char* where;  // expected in the line
    };
    // Indices in the expected text count from 0, so the repeated "a" in ["a", "a"] is reported at
    // variants[1]. With two variants setGroup may be 0 to 2, where 0 forces none, so 3 and -1 are
    // refused. A name shared by a running and a finished test is refused here, though settings
    // built in code can hold it.
    const Case cases[] = {
        {"not JSON", "{", "splittests.json: not valid JSON"},
        {"not an object", "[]", "splittests.json: expected an object"},
        {"tests not a list", R"({"splitTests": 3})", "field 'splitTests'"},
        {"test without name", R"({"splitTests": [{"variants": ["a"]}]})",
         "splitTests[0]: field 'name'"},
        {"empty name", R"({"splitTests": [{"name": "", "variants": ["a"]}]})",
         "splitTests[0]: field 'name'"},
        {"no variants", R"({"splitTests": [{"name": "T"}]})", "splitTests[0]: field 'variants'"},
        {"empty variants", R"({"splitTests": [{"name": "T", "variants": []}]})",
         "splitTests[0]: field 'variants'"},
        {"variant not text", R"({"splitTests": [{"name": "T", "variants": ["a", 2]}]})",
         "splitTests[0]: field 'variants[1]'"},
        {"variant twice", R"({"splitTests": [{"name": "T", "variants": ["a", "a"]}]})",
         "splitTests[0]: field 'variants[1]'"},
        {"forced variant missing",
         R"({"splitTests": [{"name": "T", "variants": ["a", "b"], "setGroup": 3}]})",
         "splitTests[0]: field 'setGroup'"},
        {"setGroup not whole",
         R"({"splitTests": [{"name": "T", "variants": ["a"], "setGroup": 1.5}]})",
         "splitTests[0]: field 'setGroup'"},
        {"two tests one name",
         R"({"splitTests": [{"name": "T", "variants": ["a"]}, {"name": "T", "variants": ["b"]}]})",
         "splitTests[1]: field 'name'"},
        {"finished shadows nothing but repeats a name",
         R"({"splitTests": [{"name": "T", "variants": ["a"]}],
             "finishedSplitTests": [{"name": "T", "variants": ["b"]}]})",
         "finishedSplitTests[0]: field 'name'"},
        {"percentage not a number", R"({"percentagePerGroup": "5"})", "field 'percentagePerGroup'"},
        {"forced variant below the first",
         R"({"splitTests": [{"name": "T", "variants": ["a", "b"], "setGroup": -1}]})",
         "splitTests[0]: field 'setGroup': must be from 0 to 2"},
        {"percentage past the whole",
         R"({"percentagePerGroup": 1e20, "splitTests": [{"name": "T", "variants": ["a"]}]})",
         "field 'percentagePerGroup': must be from 0 to 100"},
        {"percentage negative",
         R"({"percentagePerGroup": -5, "splitTests": [{"name": "T", "variants": ["a"]}]})",
         "field 'percentagePerGroup': must be from 0 to 100"},
    };
    // Locals are destroyed in reverse order, so the asset folder is put back before the temporary
    // folder's object goes away.
    testsupport::ScopedDataFolder folder;
    const AssetFolder assets(folder.Path());
    for (const Case& c : cases) {
        testsupport::WriteBytes(folder.Path() / "splittests.json", c.text);
        // A new capture per row keeps errors of earlier rows out of the count of one line.
        engine::LogCapture captured;
        const std::shared_ptr<const SplitTestSettings> settings = SplitTestSettings::Load();
        ASSERT_NE(settings, nullptr) << c.label;
        EXPECT_TRUE(settings->splitTests.empty()) << c.label;
        EXPECT_TRUE(settings->finishedSplitTests.empty()) << c.label;
        const std::vector<engine::LogLine> lines = captured.Lines();
        ASSERT_EQ(lines.size(), 1u) << c.label;
        EXPECT_EQ(lines[0].level, engine::LogLevel::Error) << c.label;
        EXPECT_NE(lines[0].text.find(c.where), std::string::npos)
            << c.label << ": " << lines[0].text;
    }
    std::filesystem::remove(folder.Path() / "splittests.json");
    engine::LogCapture captured;
    EXPECT_TRUE(SplitTestSettings::Load()->splitTests.empty());
    EXPECT_TRUE(captured.Contains("splittests.json: cannot open")) << "a missing file";
}

}  // namespace
}  // namespace Kestrow::Framework::SplitTest
