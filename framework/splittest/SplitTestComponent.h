#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/splittest/SplitTestSettings.h"
#include "platform/engine/CallbackList.h"
#include "platform/engine/Component.h"

namespace Kestrow::Framework::SplitTest {

// Runs the variant of one split test that the player's group selects. The group is text
// stored under "AB Test " + the test name in the preference store by whatever assigns
// groups; a test's `setGroup` in the settings overrides it. `events` is parallel to
// `eventNames`, and entry 0 is the control, which runs whenever the group is unknown.
//
//     SplitTestComponent& test = object.AddComponent<SplitTestComponent>();
//     test.settings = SplitTestSettings::Load();
//     test.testName = "LoadingScreen";
//     test.AddVariant("WithLoadingScreen").AddListener([] { ... });
//     test.AddVariant("WithoutLoadingScreen").AddListener([] { ... });
class SplitTestComponent : public engine::Component {
  public:
    static constexpr std::string_view AbTestPropertyName = "AB Test";
    // Test names with a meaning of their own: "Disabled" runs nothing, "Finished" runs the
    // final callbacks.
    static constexpr std::string_view kDisabled = "Disabled";
    static constexpr std::string_view kFinished = "Finished";

    void Start() override;

    void InvokeSplitTestEvents();
    // The test is over: from now on only these callbacks run.
    void SetFinalEvent(engine::CallbackList<> callbacks);
    // For the designer tools: "Disabled", "Finished", then every running test.
    std::vector<std::string> GetTestNames() const;
    // The variants shown to designers; none for "Disabled", "Finished" and unknown tests.
    std::optional<std::vector<std::string>> GetTestOptions(std::string_view name) const;

    // Appends a variant and answers its (empty) callback list.
    engine::CallbackList<>& AddVariant(std::string variantName);

    bool invokeOnStart = false;
    std::shared_ptr<const SplitTestSettings> settings;
    std::string testName;
    std::vector<std::string> eventNames;
    // A deque, so the list AddVariant answers stays where it is as variants are added.
    std::deque<engine::CallbackList<>> events;
    engine::CallbackList<> finalEvent;

  private:
    void RunGroup(std::size_t index);
};

}  // namespace Kestrow::Framework::SplitTest
