#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class DesignerAsset;
}  // namespace engine

namespace Kestrow::Framework::SplitTest {

// The designer's split tests (assets/splittests.json): each test names its variants; a
// scene's SplitTestComponent holds one callback list per variant and runs the player's.
//
//     {"percentagePerGroup": 5,
//      "splitTests": [{"name": "LoadingScreen",
//                      "variants": ["WithLoadingScreen", "WithoutLoadingScreen"],
//                      "setGroup": 0}],
//      "finishedSplitTests": []}
//
// The first variant is the control. Shared read-only at run time; the mutators of a test
// serve the designer tools.
class SplitTestSettings {
  public:
    class SplitTest {
      public:
        // Shown to designers after the variants, never given callbacks.
        static constexpr std::string_view kSplitTestOption = "Split Test";
        static constexpr std::string_view kControlOption = "Control";

        SplitTest() = default;
        // The variants become the options with callbacks; the options shown to designers
        // get the two tool entries on top.
        SplitTest(std::string testName, std::vector<std::string> variants);

        void AddEvent(std::string_view eventName);
        // The first occurrence in both lists.
        void RemoveEvent(std::string_view eventName);
        const std::vector<std::string>& GetEventOptions() const { return eventOptions; }

        std::string name;
        std::vector<std::string> options;
        std::vector<std::string> eventOptions;
        // 0 or less: the player's stored group decides; n >= 1 forces variant n - 1.
        int setGroup = 0;
        bool expanded = true;  // designer-tool state
    };

    static constexpr std::string_view kAssetPath = "splittests.json";

    // Never throws: a missing or malformed file gives one error line naming the file and the
    // field, and settings without tests (so no test runs).
    static std::shared_ptr<const SplitTestSettings> Load(
        std::string_view relativePath = kAssetPath);
    // Throws engine::AssetError naming the file and the field of anything it cannot use.
    static SplitTestSettings FromAsset(const engine::DesignerAsset& asset);

    // The first test of that name among the running tests, else among the finished ones;
    // nullptr when there is none.
    const SplitTest* GetSplitTestByName(std::string_view testName) const;
    SplitTest* GetSplitTestByName(std::string_view testName);

    // One line of JSON with every field, for the log.
    std::string ToText() const;

    float percentagePerGroup = 5.0f;  // read by whatever assigns groups, not by the game
    std::vector<SplitTest> splitTests;
    std::vector<SplitTest> finishedSplitTests;
};

}  // namespace Kestrow::Framework::SplitTest
