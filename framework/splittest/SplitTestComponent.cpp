/*
 * Chooses one callback list for a split test and invokes it. Start, or a direct call, enters
 * InvokeSplitTestEvents, which settles the group in a fixed order: the finished marker, the group
 * forced by the settings, the group text in the preferences, then the control at index 0. RunGroup
 * checks the index against `events` and makes the call. Variants have to be added before the
 * invocation, as names and indexes are looked up at that moment.
 */
#include "framework/splittest/SplitTestComponent.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/store/Prefs.h"

namespace Kestrow::Framework::SplitTest {

void SplitTestComponent::Start() {
    if (invokeOnStart) {
        InvokeSplitTestEvents();
    }
}

void SplitTestComponent::InvokeSplitTestEvents() {
    if (testName == kFinished) {
        finalEvent.Invoke();
        return;
    }
    engine::Log::Info("SplitTest: Starting CallFunction, for test:{} settings:{}", testName,
                      settings ? settings->ToText() : std::string("none"));
    // Without settings, or with a name no test bears, nothing runs, not even the control.
    const SplitTestSettings::SplitTest* test =
        settings ? settings->GetSplitTestByName(testName) : nullptr;
    if (test == nullptr) {
        return;
    }
    if (test->setGroup >= 1) {
        // The setting counts from 1 because 0 stands for no override: a setGroup of 2 gives index
        // 1, the second variant.
        const int forced = test->setGroup - 1;
        engine::Log::Info("SplitTest: Calling function, option set in settings, group:{}", forced);
        RunGroup(static_cast<std::size_t>(forced));
        return;
    }
    const std::string group =
        engine::Prefs::GetString(std::string(AbTestPropertyName) + " " + testName);
    if (group.empty()) {
        engine::Log::Info(
            "SplitTest: Calling function, Player not in test group, calling control function: 0");
        RunGroup(0);
        return;
    }
    engine::Log::Info(
        "SplitTest: Calling function, Player in test group, calling function of group:{}", group);
    // The stored group is matched by its exact text, so it survives a reordering of the variants.
    // With variants A and B, a stored B gives index 1.
    const auto found = std::find(eventNames.begin(), eventNames.end(), group);
    if (found != eventNames.end()) {
        RunGroup(static_cast<std::size_t>(found - eventNames.begin()));
        return;
    }
    RunGroup(0);
    engine::Log::Info(
        "SplitTest: Saved group:{} no longer in SplitTestSettings, using control function: 0",
        group);
}

void SplitTestComponent::RunGroup(std::size_t index) {
    if (index >= events.size()) {
        // Scene data without callbacks for a variant: running nothing beats reading past the
        // end of the list.
        engine::Log::Warning("SplitTest: test {} has no callbacks for group {}", testName, index);
        return;
    }
    events[index].Invoke();
}

void SplitTestComponent::SetFinalEvent(engine::CallbackList<> callbacks) {
    finalEvent = std::move(callbacks);
    testName = kFinished;
    engine::Log::Info("Setting final event {}", testName);
}

std::vector<std::string> SplitTestComponent::GetTestNames() const {
    std::vector<std::string> names{std::string(kDisabled), std::string(kFinished)};
    if (settings) {
        for (const SplitTestSettings::SplitTest& test : settings->splitTests) {
            names.push_back(test.name);
        }
    }
    return names;
}

std::optional<std::vector<std::string>> SplitTestComponent::GetTestOptions(
    std::string_view name) const {
    if (name == kDisabled || name == kFinished || !settings) {
        return std::nullopt;
    }
    if (const SplitTestSettings::SplitTest* test = settings->GetSplitTestByName(name)) {
        return test->options;
    }
    return std::nullopt;
}

// Both lists grow together here: the position of a name in one is the index of its callbacks in
// the other, which the lookup by group relies on.
engine::CallbackList<>& SplitTestComponent::AddVariant(std::string variantName) {
    eventNames.push_back(std::move(variantName));
    return events.emplace_back();
}

}  // namespace Kestrow::Framework::SplitTest
