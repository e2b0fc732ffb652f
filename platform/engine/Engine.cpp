/*
 * Runs the game frame by frame and owns the object tree, the registered scenes and templates, and
 * the schedulers. Tick measures time, then runs starts, fixed steps, updates, sequences, delayed
 * calls, late updates and rendering in a set order, and leaves structural work to EndOfFrame.
 * Destroy only marks and queues; FlushDestroyed later makes the last calls and frees the memory.
 * Scene loads requested while game code is on the stack wait in pendingScene_. Templates and
 * scenes are built under a hold of runner_, so their components wake only when the build is
 * complete.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "platform/engine/GuardedCall.h"
#include "platform/engine/Log.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/time/SystemClock.h"

namespace engine {
namespace {

// OnDestroy may destroy further objects, which are freed in another round of the same
// frame. A chain longer than this is a loop; the rest waits for the next frame.
constexpr int kMaxDestroyRounds = 16;
// Rounds of teardown while callbacks keep creating root objects; past this the rest is
// freed without callbacks.
constexpr int kMaxTeardownRounds = 8;

// Step lengths are set as floats, so 1/120 arrives as 0.0083333338 s; against the double
// clock that loses a step every few minutes. A length that is a whole number of steps per
// second within float rounding is taken as exactly that.
constexpr double kWholeRateTolerance = 1e-6;

// For 1/120 stored as a float the rate comes out within 0.00012 of 120, so exactly 1.0 / 120 is
// returned. For 0.03 the rate is about 33.33, too far from 33, and the length stays. Lengths above
// 2 s round to a rate of 0, whose tolerance is 0 as well, so the division by `whole` is not
// reached.
double ExactStep(float seconds) {
    const double length = static_cast<double>(seconds);
    const double rate = 1.0 / length;
    const double whole = std::round(rate);
    return std::abs(rate - whole) <= whole * kWholeRateTolerance ? 1.0 / whole : length;
}

// Searches depth first, a parent before its children. An inactive object ends the search of its
// branch, since nothing below it counts as active.
GameObject* FindActiveByName(GameObject& object, std::string_view name) {
    if (!object.activeInHierarchy()) {
        return nullptr;
    }
    if (object.name() == name) {
        return &object;
    }
    for (const std::unique_ptr<GameObject>& child : object.children()) {
        if (GameObject* found = FindActiveByName(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

Engine::Engine(std::unique_ptr<Clock> clock)
    : clock_(std::move(clock)), sequences_(time_), delayedCalls_(time_), runner_(sequences_) {
    assert(current_ == nullptr && "only one Engine may exist at a time");
    if (clock_ == nullptr) {
        clock_ = std::make_unique<SystemClock>();
    }
    startReal_ = clock_->Now();
    // The first Tick measures its step from construction, not from the clock's own zero.
    lastReal_ = startReal_;
    if (current_ == nullptr) {
        current_ = this;
    }
}

Engine::~Engine() {
    // Comes before current_ is cleared, so the callbacks of the teardown can still reach the
    // engine through it.
    TearDown();
    if (current_ == this) {
        current_ = nullptr;
    }
}

void Engine::Tick() {
    assert(!inFrame_ && "Tick called from inside a frame");
    if (inFrame_) {
        return;
    }
    inFrame_ = true;
    const double now = clock_->Now();
    // A clock that steps backwards gives a step of 0, never a negative one.
    const double realStep = std::max(0.0, now - lastReal_);
    lastReal_ = now;
    ++time_.frameCount;
    time_.realtimeAtFrame = now - startReal_;
    Input::BeginFrame(time_.realtimeAtFrame);

    // Caps the step after a stall. With a maximum of 0.1 s and a timeScale of 0.5, a stall of 2 s
    // gives an unscaled step of 0.1 and a deltaTime of 0.05. The totals add up the doubles, so the
    // rounding of the float deltas does not build up in them.
    const double unscaled = std::min(realStep, static_cast<double>(time_.maximumDeltaTime));
    const double scaled = unscaled * static_cast<double>(time_.timeScale);
    time_.unscaledDeltaTime = static_cast<float>(unscaled);
    time_.unscaledTime += unscaled;
    time_.deltaTime = static_cast<float>(scaled);
    time_.time += scaled;
    time_.fixedAccumulator += scaled;

    runner_.RunStarts();
    RunFixedSteps();
    // Run again because the fixed steps may have added components, which should have their Start
    // before this frame's Update.
    runner_.RunStarts();
    runner_.RunUpdate();
    sequences_.RunFramePhase();
    delayedCalls_.RunDue();
    runner_.RunLateUpdate();
    if (render_) {
        GuardedCall("Rendering", nullptr, render_);
    }
    sequences_.RunEndOfFramePhase();
    EndOfFrame();
    inFrame_ = false;
}

void Engine::RunFixedSteps() {
    int steps = 0;
    // The step length is read each time: a FixedUpdate may change it for the next step.
    for (double step = ExactStep(time_.fixedDeltaTime);
         time_.fixedAccumulator + TimeState::kClockTolerance >= step;
         step = ExactStep(time_.fixedDeltaTime)) {
        // At the cap, the whole steps still owed are dropped and the fraction is kept: with 0.07 s
        // left and a step of 0.02, three steps go and 0.01 remains. Otherwise a slow frame would
        // leave a debt that makes the next ones slow too.
        if (steps >= time_.maximumFixedStepsPerFrame) {
            const double dropped =
                std::floor((time_.fixedAccumulator + TimeState::kClockTolerance) / step);
            time_.fixedAccumulator = std::max(0.0, time_.fixedAccumulator - dropped * step);
            // The tolerance can count a step that is not quite full, which is why the remainder
            // above is kept from going below zero.
            break;
        }
        time_.fixedAccumulator -= step;
        // The clock moves before the callbacks, so they see the time at the end of their step.
        time_.fixedTime += step;
        ++steps;
        time_.inFixedTimeStep = true;
        // Inside the loop, so that a component created in one step has its Start before the
        // FixedUpdate of the next.
        runner_.RunStarts();
        runner_.RunFixedUpdate();
        if (physics_ != nullptr) {
            GuardedCall("The physics step", nullptr, [this] {
                physics_->Step(time_.fixedDeltaTime);
                physics_->DispatchContacts();
            });
        }
        sequences_.RunFixedStepPhase();
        time_.inFixedTimeStep = false;
    }
}

void Engine::EndOfFrame() {
    // Destruction goes first, so that a new scene is not built beside objects already on their way
    // out. Compacting goes last: no pass is being walked by then, and the places emptied by the
    // frees and loads above are removed as well.
    FlushDestroyed();
    if (!pendingScene_.empty()) {
        LoadSceneNow(std::exchange(pendingScene_, {}));
    }
    AdvanceAsyncLoads();
    runner_.Compact();
    sequences_.Compact();
    delayedCalls_.Compact();
}

// The reference stays valid when ownership moves into the tree, since only the unique_ptr is moved
// and not the object.
GameObject& Engine::CreateGameObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name), GameObject::Passkey{});
    GameObject& created = *object;
    Place(std::move(object), parent);
    return created;
}

void Engine::Place(std::unique_ptr<GameObject> object, GameObject* parent) {
    GameObject& placed = *object;
    placed.parent_ = parent;
    if (parent != nullptr) {
        parent->children_.push_back(std::move(object));
        // An object made under one that is going goes with it.
        placed.dying_ = placed.dying_ || parent->dying_;
        // Marked but not queued: the parent's own request frees the whole subtree.
        if (parent->destroyRequested_ && !placed.destroyRequested_) {
            MarkDestroyRequested(placed);
        }
    } else {
        roots_.push_back(std::move(object));
    }
    const bool parentActive = parent == nullptr || parent->activeInHierarchy_;
    // Only computes the flag and tells no component. A new object has none yet, and Reparent makes
    // the calls itself.
    placed.activeInHierarchy_ = placed.activeSelf_ && parentActive && !placed.dying_;
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    if (object.parent_ != nullptr) {
        Log::Warning("DontDestroyOnLoad only works for root objects; '{}' has a parent",
                     object.name());
        return;
    }
    // LoadSceneNow reads this flag on roots only; children stay or go with their root.
    object.survivesSceneChange_ = true;
}

GameObject* Engine::Find(std::string_view nameOrPath) const {
    // "A/B/C" is split at the first slash into the root "A" and the path "B/C" below it. A name
    // without a slash is searched at any depth.
    const std::size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view rootName = nameOrPath.substr(0, slash);
        const std::string_view rest = nameOrPath.substr(slash + 1);
        for (const std::unique_ptr<GameObject>& root : roots_) {
            if (root->name() != rootName || !root->activeInHierarchy()) {
                continue;
            }
            if (const Transform* found = root->transform().Find(rest)) {
                // Several roots may share the name, so an inactive match does not end the search;
                // the next root is tried.
                if (found->gameObject().activeInHierarchy()) {
                    return &found->gameObject();
                }
            }
        }
        return nullptr;
    }
    for (const std::unique_ptr<GameObject>& root : roots_) {
        if (GameObject* found = FindActiveByName(*root, nameOrPath)) {
            return found;
        }
    }
    return nullptr;
}

void Engine::SetPhysicsStepper(std::unique_ptr<PhysicsStepper> stepper) {
    physics_ = std::move(stepper);
}

void Engine::SetRenderCallback(std::function<void()> render) {
    render_ = std::move(render);
}

}  // namespace engine

namespace engine {

// --- Destruction -------------------------------------------------------------------------

void Engine::Destroy(GameObject& object) {
    // Marking covers the whole subtree, so destroying a child after its parent adds no second
    // request. The object itself stays in the tree until FlushDestroyed.
    if (object.destroyRequested_) {
        return;
    }
    MarkDestroyRequested(object);
    destroyQueue_.push_back({Ref<GameObject>(object), {}});
}

void Engine::Destroy(Component& component) {
    if (component.destroyRequested_) {
        return;
    }
    MarkDestroyRequested(component);
    destroyQueue_.push_back({{}, Ref<Component>(component)});
}

// Takes effect at once, before the component is freed: its sequences and delayed calls end here,
// and the runner's passes and starts skip it from now on.
void Engine::MarkDestroyRequested(Component& component) {
    component.destroyRequested_ = true;
    ReleaseScheduled(component);
}

void Engine::MarkDestroyRequested(GameObject& object) {
    object.destroyRequested_ = true;
    // Walked by index, reading the size afresh at each turn, so the loop does not depend on
    // iterators into the lists.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        MarkDestroyRequested(*object.components_[i]);
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        MarkDestroyRequested(*object.children_[i]);
    }
}

// Called when destruction is requested and again just before the component is freed, because
// OnDisable and OnDestroy may have scheduled something new in between.
void Engine::ReleaseScheduled(Component& component) {
    sequences_.StopAll(component);
    delayedCalls_.CancelAll(component);
}

void Engine::FlushDestroyed() {
    for (int round = 0; !destroyQueue_.empty(); ++round) {
        if (round == kMaxDestroyRounds) {
            Log::Warning(
                "Destroy: OnDestroy calls keep destroying objects; {} requests wait "
                "for the next frame",
                destroyQueue_.size());
            return;
        }
        // Requests made by callbacks go into the now empty destroyQueue_ for the next round, so
        // the list being walked does not change.
        destroying_.swap(destroyQueue_);
        for (const DestroyRequest& request : destroying_) {
            // The Ref is empty when an earlier request already freed the object, for example along
            // with its parent; such a request is skipped.
            if (GameObject* object = request.object.get()) {
                FreeObject(*object);
            } else if (Component* component = request.component.get()) {
                FreeComponent(*component);
            }
        }
        destroying_.clear();
    }
}

// Leaves activeInHierarchy_ alone: PropagateActivation needs its old value to notice the change
// and send OnDisable.
void Engine::MarkDying(GameObject& object) {
    object.dying_ = true;
    for (const std::unique_ptr<Component>& component : object.components()) {
        component->dying_ = true;
    }
    for (const std::unique_ptr<GameObject>& child : object.children()) {
        MarkDying(*child);
    }
}

void Engine::TellDestroyed(Component& component) {
    // A component that never woke gets no OnDestroy, but its cleanups run all the same.
    if (component.awoken_) {
        GuardedCall("OnDestroy", &component, [&] { component.OnDestroy(); });
    }
    // Moved out first, so the loop owns its list whatever a cleanup does to the component. They
    // run in reverse, the last one registered first.
    std::vector<std::function<void()>> cleanups = std::move(component.cleanups_);
    for (auto it = cleanups.rbegin(); it != cleanups.rend(); ++it) {
        GuardedCall("A cleanup", &component, *it);
    }
}

void Engine::FreeObject(GameObject& object) {
    MarkDying(object);
    // Dying objects count as inactive: OnDisable for whatever ran, parents first.
    runner_.PropagateActivation(object);
    // Callbacks may add components or children to the dying tree; they die with it, so
    // every walk below reads the lists afresh.
    const auto tellTree = [this](auto& self, GameObject& node) -> void {
        for (std::size_t i = 0; i < node.components_.size(); ++i) {
            // MarkDying ran before the callbacks, so a component they added is marked here.
            node.components_[i]->dying_ = true;
            TellDestroyed(*node.components_[i]);
        }
        for (std::size_t i = 0; i < node.children_.size(); ++i) {
            self(self, *node.children_[i]);
        }
    };
    tellTree(tellTree, object);
    // A second walk, after the last OnDestroy of the tree: any of those calls may have scheduled
    // work on, or enabled, a component visited earlier.
    const auto releaseTree = [this](auto& self, GameObject& node) -> void {
        for (std::size_t i = 0; i < node.components_.size(); ++i) {
            ReleaseScheduled(*node.components_[i]);
            runner_.Forget(*node.components_[i]);
        }
        for (std::size_t i = 0; i < node.children_.size(); ++i) {
            self(self, *node.children_[i]);
        }
    };
    releaseTree(releaseTree, object);
    // The returned owner is dropped at once, and that frees the object with its components and
    // children.
    Detach(object);
}

void Engine::FreeComponent(Component& component) {
    component.dying_ = true;
    // With dying_ set, Reconcile sees a component that should not run and sends OnDisable if
    // OnEnable had been sent.
    runner_.Reconcile(component);
    TellDestroyed(component);
    ReleaseScheduled(component);
    runner_.Forget(component);
    // Looked up only after the callbacks, which may have changed the list. Erasing the entry frees
    // the component, so nothing may touch it afterwards.
    std::vector<std::unique_ptr<Component>>& owned = component.gameObject_->components_;
    const auto it = std::find_if(owned.begin(), owned.end(),
                                 [&](const auto& entry) { return entry.get() == &component; });
    assert(it != owned.end());
    if (it != owned.end()) {
        owned.erase(it);
    }
}

// Includes the roots that survive scene changes. Each round destroys the roots present at its
// start, and another follows while callbacks leave new ones behind.
void Engine::TearDown() {
    for (int round = 0; !roots_.empty(); ++round) {
        if (round == kMaxTeardownRounds) {
            Log::Warning(
                "Engine teardown: callbacks keep creating objects; {} roots are freed "
                "without further calls",
                roots_.size());
            break;
        }
        std::vector<Ref<GameObject>> doomed;
        for (const std::unique_ptr<GameObject>& root : roots_) {
            doomed.emplace_back(*root);
        }
        for (const Ref<GameObject>& root : doomed) {
            if (GameObject* object = root.get()) {
                Destroy(*object);
            }
        }
        FlushDestroyed();
    }
    // Sequences and delayed calls go before the remaining objects, so none is left to refer to a
    // freed component.
    sequences_.StopEverything();
    delayedCalls_.Clear();
    roots_.clear();
    destroyQueue_.clear();
    asyncLoads_.clear();
    physics_.reset();
    render_ = nullptr;
}

// --- Hierarchy ---------------------------------------------------------------------------

std::vector<std::unique_ptr<GameObject>>& Engine::SiblingsOf(const GameObject& object) {
    return object.parent_ != nullptr ? object.parent_->children_ : roots_;
}

// Hands ownership to the caller and leaves the object's flags as they were; dropping the result
// destroys the object.
std::unique_ptr<GameObject> Engine::Detach(GameObject& object) {
    std::vector<std::unique_ptr<GameObject>>& siblings = SiblingsOf(object);
    const auto it = std::find_if(siblings.begin(), siblings.end(),
                                 [&](const auto& entry) { return entry.get() == &object; });
    assert(it != siblings.end());
    std::unique_ptr<GameObject> owned = std::move(*it);
    siblings.erase(it);
    object.parent_ = nullptr;
    return owned;
}

void Engine::Reparent(GameObject& child, GameObject* newParent) {
    if (child.parent_ == newParent) {
        return;
    }
    // An object requested for destruction with its old parent must still go.
    if (child.destroyRequested_) {
        // A child marked through its parent has no request of its own, and the parent's no longer
        // reaches it after the move. A duplicate does no harm, as the second finds its Ref empty.
        destroyQueue_.push_back({Ref<GameObject>(child), {}});
    }
    // When an active child moves under an inactive parent, Place computes false; with the old true
    // put back, PropagateActivation sees the difference and sends OnDisable through the subtree.
    // If both values agree, it makes no calls.
    const bool wasActive = child.activeInHierarchy_;
    Place(Detach(child), newParent);
    // Place computed the flag for the new parent; propagating from the old value tells the
    // components what changed.
    child.activeInHierarchy_ = wasActive;
    runner_.PropagateActivation(child);
}

// --- Templates and scenes ----------------------------------------------------------------

std::shared_ptr<const SceneTemplate> Engine::RegisterTemplate(std::string name,
                                                              SceneTemplate::Builder builder) {
    // The name is copied here because the next line moves it into the map. Replacing an entry does
    // not end the old template for those who still share it.
    auto created = std::make_shared<const SceneTemplate>(name, std::move(builder));
    const auto [it, inserted] = templates_.insert_or_assign(std::move(name), created);
    if (!inserted) {
        Log::Warning("Template '{}' registered again; the new one replaces it", it->first);
    }
    return created;
}

std::shared_ptr<const SceneTemplate> Engine::FindTemplate(std::string_view name) const {
    const auto it = templates_.find(name);
    return it != templates_.end() ? it->second : nullptr;
}

template <typename Prepare>
GameObject& Engine::BuildHeld(const SceneTemplate& sceneTemplate, GameObject* parent,
                              Prepare prepare) {
    // Both the build and `prepare` run under the hold, so the first Awake finds a complete tree
    // with its final settings. Inside another hold, the wakes wait for the outer one.
    GameObject* root = nullptr;
    runner_.BeginHold();
    try {
        root = &sceneTemplate.Build(parent);
        prepare(*root);
    } catch (...) {
        // Without this a failed build would leave the hold on, and components added later would
        // never wake.
        runner_.EndHold();
        throw;
    }
    runner_.EndHold();
    return *root;
}

GameObject& Engine::Instantiate(const SceneTemplate& sceneTemplate, GameObject* parent) {
    return BuildHeld(sceneTemplate, parent, [](GameObject&) {});
}

GameObject& Engine::Instantiate(const SceneTemplate& sceneTemplate, glm::vec3 position,
                                const glm::quat& rotation, GameObject* parent) {
    // Set before the hold ends, so Awake already reads this position and rotation.
    return BuildHeld(sceneTemplate, parent, [&](GameObject& root) {
        root.transform().SetPosition(position);
        root.transform().SetRotation(rotation);
    });
}

GameObject& Engine::InstantiateInactive(const SceneTemplate& sceneTemplate, GameObject* parent) {
    // Switched off while still held, so the components find their object inactive when the hold
    // ends and get Awake only once it is activated.
    return BuildHeld(sceneTemplate, parent, [](GameObject& root) { root.SetActive(false); });
}

GameObject* Engine::Instantiate(std::string_view templateName, GameObject* parent) {
    // The shared pointer keeps the template alive through the build, even if the builder registers
    // another under the same name.
    const std::shared_ptr<const SceneTemplate> found = FindTemplate(templateName);
    if (found == nullptr) {
        Log::Error("Instantiate: no template named '{}'", templateName);
        return nullptr;
    }
    return &Instantiate(*found, parent);
}

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    const auto [it, inserted] = scenes_.insert_or_assign(std::move(name), std::move(builder));
    if (!inserted) {
        Log::Warning("Scene '{}' registered again; the new builder replaces it", it->first);
    }
}

bool Engine::MustDeferLoads() const noexcept {
    // Anything of the game's on the stack (a callback, a sequence, a builder) may hold
    // references into the scene that a load would free under it.
    return inFrame_ || runner_.dispatching() || runner_.holding() || sequences_.resuming();
}

bool Engine::LoadScene(std::string_view name) {
    // True means the load was accepted, not that it is done: a deferred one happens at the end of
    // the current frame, or of the next Tick when no frame is running.
    if (scenes_.find(name) == scenes_.end()) {
        Log::Error("LoadScene: no scene named '{}'", name);
        return false;
    }
    if (MustDeferLoads()) {
        if (!pendingScene_.empty()) {
            Log::Warning("LoadScene '{}' replaces the load of '{}' pending for this frame", name,
                         pendingScene_);
        }
        // There is one place for a pending load, so the last request wins.
        pendingScene_ = name;
        return true;
    }
    LoadSceneNow(std::string(name));
    return true;
}

void Engine::LoadSceneNow(const std::string& name) {
    const auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        return;
    }
    std::vector<Ref<GameObject>> leaving;
    // Collected as Refs first and looked up again below, so the walk over roots_ is finished
    // before anything is destroyed.
    for (const std::unique_ptr<GameObject>& root : roots_) {
        if (!root->survivesSceneChange_) {
            leaving.emplace_back(*root);
        }
    }
    for (const Ref<GameObject>& root : leaving) {
        if (GameObject* object = root.get()) {
            Destroy(*object);
        }
    }
    // The old scene is gone, its OnDestroy calls included, before the builder creates anything.
    FlushDestroyed();
    // Set before the build, so the builder and the wakes that follow already see the new name.
    activeScene_ = name;
    // Copied: the builder may register scenes, which could replace this one.
    const SceneBuilder builder = it->second;
    runner_.BeginHold();
    try {
        builder();
    } catch (...) {
        // Releases the hold on failure as BuildHeld does; components built before the exception
        // still wake here.
        runner_.EndHold();
        throw;
    }
    runner_.EndHold();
}

std::shared_ptr<SceneLoadOperation> Engine::LoadSceneAsync(std::string_view name) {
    auto operation = std::make_shared<SceneLoadOperation>(std::string(name));
    if (scenes_.find(name) == scenes_.end()) {
        Log::Error("LoadSceneAsync: no scene named '{}'", name);
        // The caller gets an operation that has already finished as failed, not a null pointer.
        operation->Complete(false);
        return operation;
    }
    asyncLoads_.push_back(operation);
    return operation;
}

void Engine::AdvanceAsyncLoads() {
    // One background load at a time, in the order they were asked for.
    if (asyncLoads_.empty()) {
        return;
    }
    // A copy of the shared pointer, because the entry is erased before the operation is used for
    // the last time.
    const std::shared_ptr<SceneLoadOperation> operation = asyncLoads_.front();
    if (!operation->AdvanceFrame()) {
        return;
    }
    // Removed before the load, whose callbacks may ask for further background loads and so change
    // the list.
    asyncLoads_.erase(asyncLoads_.begin());
    LoadSceneNow(operation->sceneName());
    // Reported last, so whoever waits for the operation finds the new scene in place.
    operation->Complete(true);
}

}  // namespace engine
