#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ComponentRunner.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PhysicsStepper.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneLoadOperation.h"
#include "platform/engine/SceneTemplate.h"
#include "platform/engine/time/Clock.h"
#include "platform/engine/time/DelayedCallScheduler.h"
#include "platform/engine/time/SequenceScheduler.h"
#include "platform/engine/time/TimeState.h"

namespace engine {

// The world: it owns the scene objects, the clocks, the template and scene registries, the
// schedulers of sequences and delayed calls, and the frame function. There is one current
// Engine at a time (the game's, or a test fixture's), reachable through Engine::Current(),
// which the free functions of World.h and the Time facade use.
// Every shared instance, this one included, is listed in INSTANCES.md beside this file.
//
// Destroying the Engine tears the scene down as a scene change would, surviving objects
// included: every component that woke gets OnDisable (if enabled) and OnDestroy, every
// sequence and delayed call goes, and every Ref into the scene reads as empty.
//
// Main thread only.
class Engine {
  public:
    using SceneBuilder = std::function<void()>;

    // Becomes the current engine; there must be no other (caller bug otherwise).
    explicit Engine(std::unique_ptr<Clock> clock);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current() noexcept { return current_; }

    // The frame. One call is one frame of the game; nothing else advances time.
    //
    // In:    the clock's reading (real seconds).
    // Keeps: the previous reading, the scaled seconds not yet consumed by physics steps
    //        (time_.fixedAccumulator) and the running clocks in time_.
    // Out, in this order:
    //   1. Input::BeginFrame with real time since start (input latched for the frame).
    //   2. Clocks: the real step, clamped to maximumDeltaTime, is the unscaled delta; times
    //      timeScale it is deltaTime, added to time and to the accumulator.
    //   3. Start of components waiting for it.
    //   4. Physics steps while the accumulator holds a whole fixedDeltaTime, at most
    //      maximumFixedStepsPerFrame (the excess is dropped): each runs Starts, FixedUpdate,
    //      the physics step, contact messages, and the sequences waiting for a step. Time
    //      reads fixedTime/fixedDeltaTime meanwhile.
    //   5. Starts again (components that appeared in the steps), then Update.
    //   6. Sequences waiting for a frame, seconds or a condition; then due delayed calls.
    //   7. LateUpdate, then the render hook.
    //   8. Sequences waiting for the end of the frame.
    //   9. Deferred destruction (OnDisable, OnDestroy, freeing), then a pending scene load and
    //      background loads, then the lists drop the places of what stopped.
    // A call into game code that throws is logged and the frame goes on (GuardedCall.h).
    void Tick();
    bool inFrame() const noexcept { return inFrame_; }

    Clock& clock() noexcept { return *clock_; }
    // Real seconds since the engine was created, read from the clock now.
    double realtimeSinceStartup() const { return clock_->Now() - startReal_; }
    const TimeState& time() const noexcept { return time_; }
    TimeState& time() noexcept { return time_; }

    // Scene objects. A new object starts active; under an inactive parent it is inactive
    // in the hierarchy until the parent is activated.
    GameObject& CreateGameObject(std::string name, GameObject* parent = nullptr);
    // Deferred to the end of the frame (see Component.h). Destroying twice is harmless.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Keeps a root object (and its tree) across scene changes; refused with a log line
    // for objects that are not roots.
    void DontDestroyOnLoad(GameObject& object);

    std::span<const std::unique_ptr<GameObject>> roots() const noexcept { return roots_; }
    // The first object active in the hierarchy with this name, depth first over the roots
    // in order; a path ("Canvas/Panel/Button") starts at a root.
    GameObject* Find(std::string_view nameOrPath) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // Templates. Registering a name again replaces the template (with a log line).
    std::shared_ptr<const SceneTemplate> RegisterTemplate(std::string name,
                                                          SceneTemplate::Builder builder);
    std::shared_ptr<const SceneTemplate> FindTemplate(std::string_view name) const;
    GameObject& Instantiate(const SceneTemplate& sceneTemplate, GameObject* parent = nullptr);
    // As above, then placed at a world position and rotation before anything wakes.
    GameObject& Instantiate(const SceneTemplate& sceneTemplate, glm::vec3 position,
                            const glm::quat& rotation, GameObject* parent = nullptr);
    // The copy starts inactive: nothing in it wakes until it is activated.
    GameObject& InstantiateInactive(const SceneTemplate& sceneTemplate,
                                    GameObject* parent = nullptr);
    // nullptr with an error line when no template has that name.
    GameObject* Instantiate(std::string_view templateName, GameObject* parent = nullptr);

    // Scenes. LoadScene destroys every root not kept by DontDestroyOnLoad (OnDisable,
    // OnDestroy) and runs the scene's builder; the new components wake when it is done and
    // start in the next frame. During a frame, or from a component's callback, the load
    // happens at the end of the frame (called outside a frame from a callback or a
    // sequence: at the end of the next one). False (and an error line) for an unknown scene.
    void RegisterScene(std::string name, SceneBuilder builder);
    bool LoadScene(std::string_view name);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
    const std::string& activeSceneName() const noexcept { return activeScene_; }

    // Hooks for the layers that do not exist in the core: none by default.
    void SetPhysicsStepper(std::unique_ptr<PhysicsStepper> stepper);
    PhysicsStepper* physicsStepper() const noexcept { return physics_.get(); }
    void SetRenderCallback(std::function<void()> render);

    SequenceScheduler& sequences() noexcept { return sequences_; }
    DelayedCallScheduler& delayedCalls() noexcept { return delayedCalls_; }
    const ComponentRunner& runner() const noexcept { return runner_; }

  private:
    friend class Component;
    friend class GameObject;
    friend class Transform;

    struct DestroyRequest {
        Ref<GameObject> object;
        Ref<Component> component;
    };

    void RunFixedSteps();
    void EndOfFrame();

    void MarkDestroyRequested(GameObject& object);
    void MarkDestroyRequested(Component& component);
    void FlushDestroyed();
    static void MarkDying(GameObject& object);
    void FreeObject(GameObject& object);
    void FreeComponent(Component& component);
    void TellDestroyed(Component& component);
    void ReleaseScheduled(Component& component);
    void TearDown();
    void Place(std::unique_ptr<GameObject> object, GameObject* parent);

    void Reparent(GameObject& child, GameObject* newParent);
    std::unique_ptr<GameObject> Detach(GameObject& object);
    std::vector<std::unique_ptr<GameObject>>& SiblingsOf(const GameObject& object);

    template <typename Prepare>
    GameObject& BuildHeld(const SceneTemplate& sceneTemplate, GameObject* parent, Prepare prepare);
    bool MustDeferLoads() const noexcept;
    void LoadSceneNow(const std::string& name);
    void AdvanceAsyncLoads();

    static inline Engine* current_ = nullptr;

    std::unique_ptr<Clock> clock_;
    double startReal_ = 0.0;
    double lastReal_ = 0.0;
    TimeState time_;
    SequenceScheduler sequences_;
    DelayedCallScheduler delayedCalls_;
    ComponentRunner runner_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<DestroyRequest> destroyQueue_;
    std::vector<DestroyRequest> destroying_;  // swapped with destroyQueue_ while freeing
    std::map<std::string, std::shared_ptr<const SceneTemplate>, std::less<>> templates_;
    std::map<std::string, SceneBuilder, std::less<>> scenes_;
    std::string activeScene_;
    std::string pendingScene_;
    std::vector<std::shared_ptr<SceneLoadOperation>> asyncLoads_;
    std::unique_ptr<PhysicsStepper> physics_;
    std::function<void()> render_;
    bool inFrame_ = false;
};

template <typename T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    for (const std::unique_ptr<GameObject>& root : roots_) {
        if (T* found = root->GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <typename T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    for (const std::unique_ptr<GameObject>& root : roots_) {
        root->GetComponentsInChildren<T>(found, includeInactive);
    }
    return found;
}

}  // namespace engine
