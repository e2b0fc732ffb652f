#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/time/Sequence.h"
#include "platform/engine/time/SequenceHandle.h"
#include "platform/engine/time/TimeMode.h"

namespace engine {

class Collider;
class Collision;
class GameObject;
class Transform;

// Base of every behaviour attached to a GameObject. The engine calls the virtuals below;
// a component overrides the ones it needs. Components are created only by
// GameObject::AddComponent, so `gameObject()` is valid from Awake on (not in the
// constructor).
//
// Lifecycle, in the order the engine keeps:
// - Awake: once, when the component first finds its object active in the hierarchy: at
//   AddComponent when it is, otherwise at the object's first activation. Components added
//   while a template or a scene is being built wake together when the build is done, in
//   the order they were added, so every field the builder set is in place by then.
// - OnEnable: right after Awake, and again whenever the component becomes active and
//   enabled (SetEnabled(true), its object or an ancestor activated).
// - Start: once, before the component's first FixedUpdate or Update: at the next start
//   point of the frame (before the physics steps, before each step, before Update). A
//   component added during a frame's calls is started at the next of them, and gets no
//   per-frame call before that. Start waits while the component is disabled.
// - FixedUpdate (each physics step), Update (each frame), LateUpdate (after Update and the
//   frame's sequences and delayed calls): only while active and enabled, and after Start.
// - OnDisable: when it stops being active and enabled (SetEnabled(false), its object or an
//   ancestor deactivated), and at destruction.
// - OnDestroy: when the engine frees it, after OnDisable; only for components that woke.
//
// Destruction (engine::Destroy) is deferred to the end of the frame; children go with
// their object (parent first, each object's components in order). From the moment it is
// requested the component gets no further FixedUpdate/Update/LateUpdate, no delayed call
// fires for it and its sequences are stopped; it can still be found and its Refs still
// answer it until the end of the frame, when OnDisable and OnDestroy run and it is freed.
//
// Cleanup by the base: when a component is freed (and for sequences, whenever it stops
// being active and enabled) the base stops its sequences and cancels its delayed calls,
// then runs the cleanups registered with AddCleanup (event subscriptions use it), newest
// first, after OnDestroy. No subclass has to remember any of it.
// Static fields that hold a component, and how each lets go: INSTANCES.md beside this file.
//
// An exception escaping any of these calls is written to the log and the frame goes on.
// Main thread only.
class Component : public Object {
  public:
    ~Component() override;

    GameObject& gameObject() const noexcept { return *gameObject_; }
    Transform& transform() const noexcept;

    bool enabled() const noexcept { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not being freed (true from Awake
    // on, as the game's start-up code expects).
    bool isActiveAndEnabled() const noexcept;
    bool destroyRequested() const noexcept { return destroyRequested_; }

    // A sleeping component stays enabled and active (no OnDisable; its delayed calls and
    // sequences go on) but is left out of the FixedUpdate, Update and LateUpdate passes
    // until it wakes. Meant for things that wait with nothing to do in numbers large enough
    // that visiting each of them every pass would cost: the bars of a tall tower. A wake
    // takes effect from the next pass, in the component's old place in the order, so a
    // component woken during a pass is not called by that pass.
    void SetSleeping(bool sleeping);
    bool sleeping() const noexcept { return sleeping_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}

    // Delayed calls by name. Several pending calls of one name are allowed and all fire;
    // the name cancels all of them at once. They count on the scaled game clock unless
    // `mode` asks for real time. They belong to the component: cancelled when it is
    // destroyed (from the request on), but they keep running while it is merely disabled
    // or its object inactive, as the game's screens expect.
    void Invoke(std::string_view name, float delay, std::function<void()> call,
                TimeMode mode = TimeMode::Scaled);
    // First call after `delay`, then every `rate` seconds (at most once per frame).
    void InvokeRepeating(std::string_view name, float delay, float rate, std::function<void()> call,
                         TimeMode mode = TimeMode::Scaled);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const noexcept { return pendingCalls_ > 0; }

    // Starts a sequence on this component (its first segment runs now). Refused with a log
    // line, and an empty handle returned, while the component is not active and enabled
    // (Awake counts; a component waiting for a build to finish does not).
    // The component's sequences stop when it is disabled, its object deactivated, or it is
    // destroyed.
    SequenceHandle StartSequence(Sequence sequence);
    // Harmless for a handle that has ended or belongs to another component.
    void StopSequence(const SequenceHandle& handle);
    void StopAllSequences();
    std::size_t runningSequenceCount() const noexcept { return runningSequences_; }

    // Runs `cleanup` when the component is freed (after OnDestroy).
    void AddCleanup(std::function<void()> cleanup);

    // Lookups on the component's object, as on GameObject.
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;

  protected:
    Component() = default;

  private:
    // The per-frame passes, as bits of passes_ and indices of passIndex_.
    enum Pass : std::uint8_t { kFixedUpdatePass = 0, kUpdatePass = 1, kLateUpdatePass = 2 };
    static constexpr std::size_t kPassCount = 3;
    static constexpr std::uint8_t kAllPasses = 0b111;

    // The passes whose callback T overrides: a component that keeps the base's empty
    // FixedUpdate is never visited by that pass. A callback that cannot be named from
    // here (private, overloaded) counts as overridden.
    template <typename T>
    static constexpr std::uint8_t PassesOf() {
        using Base = void (Component::*)();
        std::uint8_t passes = kAllPasses;
        if constexpr (requires { requires std::is_same_v<decltype(&T::FixedUpdate), Base>; }) {
            passes &= static_cast<std::uint8_t>(~(1U << kFixedUpdatePass));
        }
        if constexpr (requires { requires std::is_same_v<decltype(&T::Update), Base>; }) {
            passes &= static_cast<std::uint8_t>(~(1U << kUpdatePass));
        }
        if constexpr (requires { requires std::is_same_v<decltype(&T::LateUpdate), Base>; }) {
            passes &= static_cast<std::uint8_t>(~(1U << kLateUpdatePass));
        }
        return passes;
    }

    friend class ComponentRunner;
    friend class DelayedCallScheduler;
    friend class Engine;
    friend class GameObject;
    friend class SequenceScheduler;

    GameObject* gameObject_ = nullptr;
    std::vector<std::function<void()>> cleanups_;
    // Place in each pass's list while running and awake, kNotLive otherwise.
    std::array<std::size_t, kPassCount> passIndex_{kNotLive, kNotLive, kNotLive};
    std::uint64_t runOrder_ = 0;  // when it last began to run: the order of the passes
    std::uint8_t passes_ = kAllPasses;
    std::size_t runningSequences_ = 0;
    std::size_t pendingCalls_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableNotified_ = false;  // OnEnable ran and OnDisable has not since
    bool started_ = false;
    bool awaitingStart_ = false;  // queued for the next start point
    bool held_ = false;           // added during a build; wakes when the build is done
    bool destroyRequested_ = false;
    bool dying_ = false;    // being freed: counts as inactive, never wakes again
    bool running_ = false;  // active and enabled as far as the passes are concerned
    bool sleeping_ = false;
    bool rejoining_ = false;  // woken; takes its place back at the next pass

    static constexpr std::size_t kNotLive = static_cast<std::size_t>(-1);
};

}  // namespace engine

// Game code that includes this header reads GameObject too; the lookups above are defined
// there, after GameObject.
#include "platform/engine/GameObject.h"
