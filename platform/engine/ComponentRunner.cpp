#include "platform/engine/ComponentRunner.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/GuardedCall.h"
#include "platform/engine/SequenceScheduler.h"

namespace engine {
namespace {

class DispatchScope {
  public:
    explicit DispatchScope(int& depth) : depth_(depth) { ++depth_; }
    ~DispatchScope() { --depth_; }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

  private:
    int& depth_;
};

}  // namespace

ComponentRunner::ComponentRunner(SequenceScheduler& sequences) : sequences_(sequences) {}

void ComponentRunner::Attached(Component& component) {
    if (holdDepth_ > 0) {
        component.held_ = true;
        held_.push_back(&component);
        return;
    }
    Reconcile(component);
}

void ComponentRunner::Reconcile(Component& component) {
    if (component.held_) {
        return;
    }
    const DispatchScope scope(dispatchDepth_);
    const GameObject& object = component.gameObject();
    const bool present = !component.dying_ && object.activeInHierarchy();
    if (present && !component.awoken_) {
        component.awoken_ = true;
        GuardedCall("Awake", &component, [&] { component.Awake(); });
    }
    // Awake may have changed anything; read the state again.
    const bool shouldRun = !component.dying_ && component.awoken_ && component.enabled_ &&
                           component.gameObject().activeInHierarchy();
    if (shouldRun && !component.enableNotified_) {
        component.enableNotified_ = true;
        StartRunning(component);
        GuardedCall("OnEnable", &component, [&] { component.OnEnable(); });
    } else if (!shouldRun && component.enableNotified_) {
        component.enableNotified_ = false;
        StopRunning(component);
        sequences_.StopAll(component);
        GuardedCall("OnDisable", &component, [&] { component.OnDisable(); });
    }
}

void ComponentRunner::PropagateActivation(GameObject& object) {
    const bool parentActive = object.parent_ == nullptr || object.parent_->activeInHierarchy_;
    const bool active = object.activeSelf_ && parentActive && !object.dying_;
    if (active == object.activeInHierarchy_) {
        return;
    }
    object.activeInHierarchy_ = active;
    // Indices, read afresh: callbacks may add components and children (which the engine
    // reconciles on their own) or move children away.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Reconcile(*object.components_[i]);
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        PropagateActivation(*object.children_[i]);
    }
}

void ComponentRunner::EndHold() {
    assert(holdDepth_ > 0);
    if (--holdDepth_ > 0) {
        return;
    }
    // Wakes may start new builds: they fill a fresh list.
    std::vector<Component*> waking = std::exchange(held_, {});
    for (Component* component : waking) {
        component->held_ = false;
    }
    for (Component* component : waking) {
        Reconcile(*component);
    }
}

void ComponentRunner::StartRunning(Component& component) {
    component.liveIndex_ = running_.size();
    running_.push_back(&component);
    if (!component.started_ && !component.awaitingStart_) {
        component.awaitingStart_ = true;
        awaitingStart_.push_back(&component);
    }
}

void ComponentRunner::StopRunning(Component& component) {
    if (component.liveIndex_ == Component::kNotLive) {
        return;
    }
    running_[component.liveIndex_] = nullptr;
    component.liveIndex_ = Component::kNotLive;
    ++emptyPlaces_;
}

void ComponentRunner::Forget(Component& component) {
    StopRunning(component);
    if (component.awaitingStart_) {
        for (std::vector<Component*>* queue : {&awaitingStart_, &starting_}) {
            std::replace(queue->begin(), queue->end(), &component,
                         static_cast<Component*>(nullptr));
        }
        component.awaitingStart_ = false;
    }
    if (component.held_) {
        std::erase(held_, &component);
        component.held_ = false;
    }
}

void ComponentRunner::RunStarts() {
    if (awaitingStart_.empty()) {
        return;
    }
    // Components that appear during these Starts queue for the next start point.
    starting_.swap(awaitingStart_);
    for (std::size_t i = 0; i < starting_.size(); ++i) {
        Component* component = starting_[i];
        if (component == nullptr) {
            continue;
        }
        component->awaitingStart_ = false;
        // A component disabled since it queued waits; OnEnable queues it again.
        if (!component->started_ && component->enableNotified_ && !component->destroyRequested_) {
            component->started_ = true;
            GuardedCall("Start", component, [component] { component->Start(); });
        }
    }
    starting_.clear();
}

template <typename Call>
void ComponentRunner::RunPass(std::string_view callback, Call call) {
    const std::size_t count = running_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = running_[i];
        if (component != nullptr && component->started_ && !component->destroyRequested_) {
            GuardedCall(callback, component, [&] { call(*component); });
        }
    }
}

void ComponentRunner::RunFixedUpdate() {
    RunPass("FixedUpdate", [](Component& component) { component.FixedUpdate(); });
}

void ComponentRunner::RunUpdate() {
    RunPass("Update", [](Component& component) { component.Update(); });
}

void ComponentRunner::RunLateUpdate() {
    RunPass("LateUpdate", [](Component& component) { component.LateUpdate(); });
}

void ComponentRunner::Compact() {
    if (emptyPlaces_ == 0) {
        return;
    }
    std::erase(running_, nullptr);
    for (std::size_t i = 0; i < running_.size(); ++i) {
        running_[i]->liveIndex_ = i;
    }
    emptyPlaces_ = 0;
}

}  // namespace engine
