#pragma once

#include <cstddef>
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
// The running list keeps creation order. A component that stops running leaves an empty
// place until Compact at the end of the frame, so passes survive any change made by the
// components they call; components that start running during a pass are appended behind
// the part the pass visits.
class ComponentRunner {
  public:
    explicit ComponentRunner(SequenceScheduler& sequences);
    ComponentRunner(const ComponentRunner&) = delete;
    ComponentRunner& operator=(const ComponentRunner&) = delete;

    void Attached(Component& component);
    void Reconcile(Component& component);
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

    std::size_t runningCount() const { return running_.size() - emptyPlaces_; }
    // True while a lifecycle call made by Reconcile is on the stack: scene loads wait then.
    bool dispatching() const { return dispatchDepth_ > 0; }
    bool holding() const { return holdDepth_ > 0; }

  private:
    template <typename Call>
    void RunPass(std::string_view callback, Call call);
    void StartRunning(Component& component);
    void StopRunning(Component& component);

    SequenceScheduler& sequences_;
    std::vector<Component*> running_;
    std::size_t emptyPlaces_ = 0;
    std::vector<Component*> awaitingStart_;
    std::vector<Component*> starting_;  // swapped with awaitingStart_ at each start point
    std::vector<Component*> held_;
    int holdDepth_ = 0;
    int dispatchDepth_ = 0;
};

}  // namespace engine
