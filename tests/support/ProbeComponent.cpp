/*
 * Turns the calls a probe receives into log lines, counts and optional test actions. The lifecycle
 * overrides all funnel into Heard, which counts first, then records "<label>.<Event>", then runs
 * the action set for that event. The log is shared by reference, so several probes can write into
 * one sequence, and its queries split the lines back into label and event.
 */
#include "tests/support/ProbeComponent.h"

#include <algorithm>

namespace testsupport {

std::vector<std::string> ProbeLog::Of(std::string_view event) const {
    std::vector<std::string> matching;
    for (const std::string& entry : entries_) {
        const std::size_t dot = entry.find('.');
        // Compares the whole text after the first dot, so "Update" matches "a.Update" but not
        // "a.LateUpdate". Labels must hold no dot themselves: "a.b.Update" would split into "a"
        // and "b.Update".
        if (dot != std::string::npos && std::string_view(entry).substr(dot + 1) == event) {
            matching.push_back(entry);
        }
    }
    return matching;
}

std::vector<std::string> ProbeLog::EventsOf(std::string_view label) const {
    std::vector<std::string> events;
    for (const std::string& entry : entries_) {
        const std::size_t dot = entry.find('.');
        if (dot != std::string::npos && std::string_view(entry).substr(0, dot) == label) {
            events.push_back(entry.substr(dot + 1));
        }
    }
    return events;
}

std::size_t ProbeLog::Count(std::string_view entry) const {
    // Matches whole lines, label included, as in "a.Update".
    return static_cast<std::size_t>(std::count(entries_.begin(), entries_.end(), entry));
}

std::string_view EventName(ProbeEvent event) {
    switch (event) {
        case ProbeEvent::Awake:
            return "Awake";
        case ProbeEvent::OnEnable:
            return "OnEnable";
        case ProbeEvent::Start:
            return "Start";
        case ProbeEvent::Update:
            return "Update";
        case ProbeEvent::FixedUpdate:
            return "FixedUpdate";
        case ProbeEvent::LateUpdate:
            return "LateUpdate";
        case ProbeEvent::OnDisable:
            return "OnDisable";
        case ProbeEvent::OnDestroy:
            return "OnDestroy";
        case ProbeEvent::OnCollisionEnter:
            return "OnCollisionEnter";
        case ProbeEvent::OnTriggerEnter:
            return "OnTriggerEnter";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

ProbeComponent::ProbeComponent(ProbeLog& log, std::string label)
    : log_(log), label_(std::move(label)) {}

void ProbeComponent::On(ProbeEvent event, std::function<void()> action) {
    // The enum value is the array index, and the array is sized from OnTriggerEnter, so that
    // enumerator must stay last. An empty function clears the action.
    actions_[static_cast<std::size_t>(event)] = std::move(action);
}

void ProbeComponent::OnCollisionEnter(const engine::Collision& /*collision*/) {
    Heard(ProbeEvent::OnCollisionEnter);
}

void ProbeComponent::OnTriggerEnter(engine::Collider& /*other*/) {
    Heard(ProbeEvent::OnTriggerEnter);
}

void ProbeComponent::Heard(ProbeEvent event) {
    const auto index = static_cast<std::size_t>(event);
    // Counted whether or not the call is logged: three frames with recordFrameCalls off add 3 to
    // the Update count and no Update lines.
    ++counts_[index];
    const bool perFrame = event == ProbeEvent::Update || event == ProbeEvent::FixedUpdate ||
                          event == ProbeEvent::LateUpdate;
    if (!perFrame || recordFrameCalls) {
        log_.Record(label_ + "." + std::string(EventName(event)));
    }
    // A copy: the action may replace itself.
    if (const std::function<void()> action = actions_[index]) {
        // Runs last, so the action already finds this call in the count and, if recorded, in the
        // log.
        action();
    }
}

}  // namespace testsupport
