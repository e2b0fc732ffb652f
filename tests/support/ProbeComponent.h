#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"

namespace testsupport {

// Lines of what probes heard, in order: "<label>.<Event>" ("a.Awake", "b.Update").
class ProbeLog {
  public:
    void Record(std::string entry) { entries_.push_back(std::move(entry)); }
    const std::vector<std::string>& entries() const { return entries_; }
    void Clear() { entries_.clear(); }
    // The entries of one event (by its name, e.g. "Update"), in order.
    std::vector<std::string> Of(std::string_view event) const;
    // The entries of one probe (by label), events only: {"Awake", "OnEnable", ...}.
    std::vector<std::string> EventsOf(std::string_view label) const;
    std::size_t Count(std::string_view entry) const;

  private:
    std::vector<std::string> entries_;
};

enum class ProbeEvent {
    Awake,
    OnEnable,
    Start,
    Update,
    FixedUpdate,
    LateUpdate,
    OnDisable,
    OnDestroy,
    OnCollisionEnter,
    OnTriggerEnter,
};

std::string_view EventName(ProbeEvent event);

// A component that records every lifecycle call into a ProbeLog and can run an action
// on any of them, so tests can change the scene from inside a pass. The log must outlive
// the probe.
class ProbeComponent : public engine::Component {
  public:
    ProbeComponent(ProbeLog& log, std::string label);

    const std::string& label() const { return label_; }
    // Runs `action` (after recording) each time `event` is called; replaces the previous.
    void On(ProbeEvent event, std::function<void()> action);
    // Per-frame calls (Update, FixedUpdate, LateUpdate) are recorded unless this is off.
    bool recordFrameCalls = true;

    void Awake() override { Heard(ProbeEvent::Awake); }
    void OnEnable() override { Heard(ProbeEvent::OnEnable); }
    void Start() override { Heard(ProbeEvent::Start); }
    void Update() override { Heard(ProbeEvent::Update); }
    void FixedUpdate() override { Heard(ProbeEvent::FixedUpdate); }
    void LateUpdate() override { Heard(ProbeEvent::LateUpdate); }
    void OnDisable() override { Heard(ProbeEvent::OnDisable); }
    void OnDestroy() override { Heard(ProbeEvent::OnDestroy); }
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

    // How many times `event` was heard by this probe.
    int count(ProbeEvent event) const { return counts_[static_cast<std::size_t>(event)]; }

  private:
    static constexpr std::size_t kEventCount =
        static_cast<std::size_t>(ProbeEvent::OnTriggerEnter) + 1;

    void Heard(ProbeEvent event);

    ProbeLog& log_;
    std::string label_;
    std::array<std::function<void()>, kEventCount> actions_;
    std::array<int, kEventCount> counts_{};
};

}  // namespace testsupport
