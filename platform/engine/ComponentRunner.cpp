/*
 * Moves components between waiting, running and sleeping, and calls them from lists of raw
 * pointers that it does not own. Attached leads to Reconcile, at once or when the hold ends;
 * Reconcile sends a component through StartRunning or StopRunning, which maintain the pass lists
 * and the queue for Start. RunStarts drains that queue, and RunPass walks one pass list, skipping
 * what has not had its Start. Because the lists keep bare pointers, Forget has to run before a
 * component's memory goes.
 */
#include "platform/engine/ComponentRunner.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/GuardedCall.h"
#include "platform/engine/time/SequenceScheduler.h"

namespace engine {
namespace {

// Counts the Reconcile calls on the stack. The destructor keeps the count right on any exit, and a
// counter, unlike a flag, lets a nested Reconcile finish without ending the outer one's dispatch.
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
        // Set before the call: if Awake changes state and Reconcile is entered again, the inner
        // call must not wake the component a second time.
        component.awoken_ = true;
        GuardedCall("Awake", &component, [&] { component.Awake(); });
    }
    // Awake may have changed anything; read the state again.
    const bool shouldRun = !component.dying_ && component.awoken_ && component.enabled_ &&
                           component.gameObject().activeInHierarchy();
    if (shouldRun && !component.enableNotified_) {
        component.enableNotified_ = true;
        // Registered before OnEnable, so that a component which disables itself there is taken out
        // again by the nested Reconcile. The other order would leave a disabled component in the
        // lists.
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
    // An unchanged flag means nothing below changes either: a child switched off itself stays
    // false when its parent is activated, and its subtree is skipped.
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
        // All flags drop before the first wake: an Awake may enable another component of the same
        // build, and Reconcile ignores those still held.
        component->held_ = false;
    }
    for (Component* component : waking) {
        Reconcile(*component);
    }
}

void ComponentRunner::StartRunning(Component& component) {
    component.running_ = true;
    // Numbers only grow, so appending keeps the pass lists sorted. A sleeping component takes its
    // number too and uses it when it wakes.
    component.runOrder_ = nextRunOrder_++;
    ++runningCount_;
    if (!component.sleeping_) {
        EnterPasses(component);
    }
    // A component disabled and enabled again before its Start may still be queued; awaitingStart_
    // prevents a second entry.
    if (!component.started_ && !component.awaitingStart_) {
        component.awaitingStart_ = true;
        awaitingStart_.push_back(&component);
    }
}

void ComponentRunner::StopRunning(Component& component) {
    if (!component.running_) {
        return;
    }
    component.running_ = false;
    --runningCount_;
    LeavePasses(component);
    CancelRejoin(component);
}

// The newest runner of all: its places are at the ends of the lists.
void ComponentRunner::EnterPasses(Component& component) {
    for (std::size_t pass = 0; pass < passes_.size(); ++pass) {
        // Bit n of passes_ stands for list n: a value of 5 (binary 101) enters lists 0 and 2.
        if ((component.passes_ & (1U << pass)) != 0) {
            component.passIndex_[pass] = passes_[pass].entries.size();
            passes_[pass].entries.push_back(&component);
        }
    }
}

void ComponentRunner::LeavePasses(Component& component) {
    for (std::size_t pass = 0; pass < passes_.size(); ++pass) {
        std::size_t& index = component.passIndex_[pass];
        if (index != Component::kNotLive) {
            // Emptied, not erased: RunPass may be walking this list by index, and a shift would
            // make it skip a component.
            passes_[pass].entries[index] = nullptr;
            ++passes_[pass].emptyPlaces;
            index = Component::kNotLive;
        }
    }
}

void ComponentRunner::CancelRejoin(Component& component) {
    if (component.rejoining_) {
        component.rejoining_ = false;
        std::erase(rejoining_, &component);
    }
}

void ComponentRunner::SleepChanged(Component& component) {
    // A component that is not running needs nothing here, since StartRunning reads sleeping_
    // itself.
    if (!component.running_) {
        return;
    }
    if (component.sleeping_) {
        LeavePasses(component);
        CancelRejoin(component);
    } else if (!component.rejoining_) {
        component.rejoining_ = true;
        rejoining_.push_back(&component);
    }
}

void ComponentRunner::FlushRejoins() {
    if (rejoining_.empty()) {
        return;
    }
    // The binary search below reads runOrder_ through the entries, so the empty places must be
    // gone first.
    for (std::size_t pass = 0; pass < passes_.size(); ++pass) {
        CompactPass(passes_[pass], pass);
    }
    for (Component* component : rejoining_) {
        component->rejoining_ = false;
        for (std::size_t pass = 0; pass < passes_.size(); ++pass) {
            if ((component->passes_ & (1U << pass)) == 0) {
                continue;
            }
            std::vector<Component*>& entries = passes_[pass].entries;
            // With orders 2, 5 and 9 in the list, a component of order 7 goes in front of the 9.
            const auto place = std::lower_bound(
                entries.begin(), entries.end(), component->runOrder_,
                [](const Component* c, std::uint64_t order) { return c->runOrder_ < order; });
            entries.insert(place, component);
        }
    }
    rejoining_.clear();
    // An insertion shifts the entries behind it, so the stored indices are rewritten once, after
    // the last one.
    for (std::size_t pass = 0; pass < passes_.size(); ++pass) {
        std::vector<Component*>& entries = passes_[pass].entries;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            entries[i]->passIndex_[pass] = i;
        }
    }
}

void ComponentRunner::Forget(Component& component) {
    StopRunning(component);
    if (component.awaitingStart_) {
        // The entry may be in either queue, and RunStarts may be walking starting_; a null keeps
        // the positions and is skipped there.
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
void ComponentRunner::RunPass(std::size_t pass, std::string_view callback, Call call) {
    FlushRejoins();
    const std::vector<Component*>& entries = passes_[pass].entries;
    // Fixed before the loop, so components appended by callbacks wait for the next run of this
    // pass. Entries are read by index because an append may reallocate the vector.
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = entries[i];
        // A component first enabled during Update is already in the LateUpdate list, but is passed
        // over there until a start point has given it its Start.
        if (component != nullptr && component->started_ && !component->destroyRequested_) {
            GuardedCall(callback, component, [&] { call(*component); });
        }
    }
}

void ComponentRunner::RunFixedUpdate() {
    RunPass(Component::kFixedUpdatePass, "FixedUpdate",
            [](Component& component) { component.FixedUpdate(); });
}

void ComponentRunner::RunUpdate() {
    RunPass(Component::kUpdatePass, "Update", [](Component& component) { component.Update(); });
}

void ComponentRunner::RunLateUpdate() {
    RunPass(Component::kLateUpdatePass, "LateUpdate",
            [](Component& component) { component.LateUpdate(); });
}

void ComponentRunner::CompactPass(PassList& list, std::size_t pass) {
    if (list.emptyPlaces == 0) {
        return;
    }
    std::erase(list.entries, nullptr);
    // In [A, null, C], C moves from index 2 to 1; with the old index LeavePasses would clear the
    // wrong place.
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        list.entries[i]->passIndex_[pass] = i;
    }
    list.emptyPlaces = 0;
}

void ComponentRunner::Compact() {
    for (std::size_t pass = 0; pass < passes_.size(); ++pass) {
        CompactPass(passes_[pass], pass);
    }
}

}  // namespace engine
