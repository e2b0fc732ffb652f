#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class GameObject;
class SequenceScheduler;

// Keeps the components' lifecycle: who has woken, who is active and enabled, who waits
// for Start, and the per-frame passes over them.
//
// Every change of state (a component added, enabled or disabled, an object activated,
// deactivated or moved in the hierarchy) goes through Reconcile, which compares what a
// component has been told with what it now is and makes the missing calls. Reconcile is
// idempotent, so a callback that changes state again in the middle of a propagation only
// leads to the calls that state needs, never to a repeated or a lost one.
//
// Each pass has its own list of the running components that override its callback, in the
// order they began to run. A component that stops running (or falls asleep) leaves an empty
// place until Compact at the end of the frame, so passes survive any change made by the
// components they call; components that start running during a pass are appended behind
// the part the pass visits. A component that wakes goes back to its place in the order at
// the start of the next pass, never in the middle of one.
class ComponentRunner {
  public:
    explicit ComponentRunner(SequenceScheduler& sequences);
    ComponentRunner(const ComponentRunner&) = delete;
    ComponentRunner& operator=(const ComponentRunner&) = delete;

    void Attached(Component& component);
    void Reconcile(Component& component);
    // The component's sleeping flag changed.
    void SleepChanged(Component& component);
    // Recomputes activeInHierarchy for `object` and its subtree and reconciles their
    // components, parents first, each object's components in order.
    void PropagateActivation(GameObject& object);

    // While a hold is on, components added wake only when the outermost hold ends.
    void BeginHold() { ++holdDepth_; }
    void EndHold();

    // Called once the component is being freed: after it was told OnDisable.
    void Forget(Component& component);

    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void Compact();

    std::size_t runningCount() const { return runningCount_; }
    // True while a lifecycle call made by Reconcile is on the stack: scene loads wait then.
    bool dispatching() const { return dispatchDepth_ > 0; }
    bool holding() const { return holdDepth_ > 0; }

  private:
    struct PassList {
        std::vector<Component*> entries;  // by runOrder_; nullptr for a place left empty
        std::size_t emptyPlaces = 0;
    };

    template <typename Call>
    void RunPass(std::size_t pass, std::string_view callback, Call call);
    void StartRunning(Component& component);
    void StopRunning(Component& component);
    void EnterPasses(Component& component);
    void LeavePasses(Component& component);
    void CancelRejoin(Component& component);
    void FlushRejoins();
    static void CompactPass(PassList& list, std::size_t pass);

    SequenceScheduler& sequences_;
    std::array<PassList, 3> passes_;
    std::vector<Component*> rejoining_;
    std::uint64_t nextRunOrder_ = 0;
    std::size_t runningCount_ = 0;
    std::vector<Component*> awaitingStart_;
    std::vector<Component*> starting_;  // swapped with awaitingStart_ at each start point
    std::vector<Component*> held_;
    int holdDepth_ = 0;
    int dispatchDepth_ = 0;
};

}  // namespace engine
