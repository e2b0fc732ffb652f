#include "platform/engine/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/SystemClock.h"

namespace engine {
namespace {

// OnDestroy may destroy further objects, which are freed in another round of the same
// frame. A chain longer than this is a loop; the rest waits for the next frame.
constexpr int kMaxDestroyRounds = 16;
// Rounds of teardown while callbacks keep creating root objects; past this the rest is
// freed without callbacks.
constexpr int kMaxTeardownRounds = 8;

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
    lastReal_ = startReal_;
    if (current_ == nullptr) {
        current_ = this;
    }
}

Engine::~Engine() {
    TearDown();
    if (current_ == this) {
        current_ = nullptr;
    }
}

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
void Engine::Tick() {
    assert(!inFrame_ && "Tick called from inside a frame");
    if (inFrame_) {
        return;
    }
    inFrame_ = true;
    const double now = clock_->Now();
    const double realStep = std::max(0.0, now - lastReal_);
    lastReal_ = now;
    ++time_.frameCount;
    time_.realtimeAtFrame = now - startReal_;
    Input::BeginFrame(time_.realtimeAtFrame);

    const double unscaled = std::min(realStep, static_cast<double>(time_.maximumDeltaTime));
    const double scaled = unscaled * static_cast<double>(time_.timeScale);
    time_.unscaledDeltaTime = static_cast<float>(unscaled);
    time_.unscaledTime += unscaled;
    time_.deltaTime = static_cast<float>(scaled);
    time_.time += scaled;
    time_.fixedAccumulator += scaled;

    runner_.RunStarts();
    RunFixedSteps();
    runner_.RunStarts();
    runner_.RunUpdate();
    sequences_.RunFramePhase();
    delayedCalls_.RunDue();
    runner_.RunLateUpdate();
    if (render_) {
        render_();
    }
    sequences_.RunEndOfFramePhase();
    EndOfFrame();
    inFrame_ = false;
}

void Engine::RunFixedSteps() {
    int steps = 0;
    // The step length is read each time: a FixedUpdate may change it for the next step.
    while (time_.fixedAccumulator + TimeState::kClockTolerance >=
           static_cast<double>(time_.fixedDeltaTime)) {
        const double step = static_cast<double>(time_.fixedDeltaTime);
        if (steps >= time_.maximumFixedStepsPerFrame) {
            time_.fixedAccumulator = std::fmod(time_.fixedAccumulator, step);
            break;
        }
        time_.fixedAccumulator -= step;
        time_.fixedTime += step;
        ++steps;
        time_.inFixedTimeStep = true;
        runner_.RunStarts();
        runner_.RunFixedUpdate();
        if (physics_ != nullptr) {
            physics_->Step(time_.fixedDeltaTime);
            physics_->DispatchContacts();
        }
        sequences_.RunFixedStepPhase();
        time_.inFixedTimeStep = false;
    }
}

void Engine::EndOfFrame() {
    FlushDestroyed();
    if (!pendingScene_.empty()) {
        LoadSceneNow(std::exchange(pendingScene_, {}));
    }
    AdvanceAsyncLoads();
    runner_.Compact();
    sequences_.Compact();
    delayedCalls_.Compact();
}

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
        if (parent->destroyRequested_ && !placed.destroyRequested_) {
            MarkDestroyRequested(placed);
        }
    } else {
        roots_.push_back(std::move(object));
    }
    const bool parentActive = parent == nullptr || parent->activeInHierarchy_;
    placed.activeInHierarchy_ = placed.activeSelf_ && parentActive && !placed.dying_;
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    if (object.parent_ != nullptr) {
        Log::Warning("DontDestroyOnLoad only works for root objects; '{}' has a parent",
                     object.name());
        return;
    }
    object.survivesSceneChange_ = true;
}

GameObject* Engine::Find(std::string_view nameOrPath) const {
    const std::size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view rootName = nameOrPath.substr(0, slash);
        const std::string_view rest = nameOrPath.substr(slash + 1);
        for (const std::unique_ptr<GameObject>& root : roots_) {
            if (root->name() != rootName || !root->activeInHierarchy()) {
                continue;
            }
            if (const Transform* found = root->transform().Find(rest)) {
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

void Engine::MarkDestroyRequested(Component& component) {
    component.destroyRequested_ = true;
    ReleaseScheduled(component);
}

void Engine::MarkDestroyRequested(GameObject& object) {
    object.destroyRequested_ = true;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        MarkDestroyRequested(*object.components_[i]);
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        MarkDestroyRequested(*object.children_[i]);
    }
}

void Engine::ReleaseScheduled(Component& component) {
    sequences_.StopAll(component);
    delayedCalls_.CancelAll(component);
}

void Engine::FlushDestroyed() {
    for (int round = 0; !destroyQueue_.empty(); ++round) {
        if (round == kMaxDestroyRounds) {
            Log::Warning("Destroy: OnDestroy calls keep destroying objects; {} requests wait "
                         "for the next frame",
                         destroyQueue_.size());
            return;
        }
        destroying_.swap(destroyQueue_);
        for (const DestroyRequest& request : destroying_) {
            if (GameObject* object = request.object.get()) {
                FreeObject(*object);
            } else if (Component* component = request.component.get()) {
                FreeComponent(*component);
            }
        }
        destroying_.clear();
    }
}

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
    if (component.awoken_) {
        component.OnDestroy();
    }
    std::vector<std::function<void()>> cleanups = std::move(component.cleanups_);
    for (auto it = cleanups.rbegin(); it != cleanups.rend(); ++it) {
        (*it)();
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
            node.components_[i]->dying_ = true;
            TellDestroyed(*node.components_[i]);
        }
        for (std::size_t i = 0; i < node.children_.size(); ++i) {
            self(self, *node.children_[i]);
        }
    };
    tellTree(tellTree, object);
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
    Detach(object);
}

void Engine::FreeComponent(Component& component) {
    component.dying_ = true;
    runner_.Reconcile(component);
    TellDestroyed(component);
    ReleaseScheduled(component);
    runner_.Forget(component);
    std::vector<std::unique_ptr<Component>>& owned = component.gameObject_->components_;
    const auto it = std::find_if(owned.begin(), owned.end(),
                                 [&](const auto& entry) { return entry.get() == &component; });
    assert(it != owned.end());
    if (it != owned.end()) {
        owned.erase(it);
    }
}

void Engine::TearDown() {
    for (int round = 0; !roots_.empty(); ++round) {
        if (round == kMaxTeardownRounds) {
            Log::Warning("Engine teardown: callbacks keep creating objects; {} roots are freed "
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
        destroyQueue_.push_back({Ref<GameObject>(child), {}});
    }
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

GameObject& Engine::Instantiate(const SceneTemplate& sceneTemplate, GameObject* parent) {
    runner_.BeginHold();
    try {
        GameObject& root = sceneTemplate.Build(parent);
        runner_.EndHold();
        return root;
    } catch (...) {
        runner_.EndHold();
        throw;
    }
}

GameObject& Engine::Instantiate(const SceneTemplate& sceneTemplate, glm::vec3 position,
                                const glm::quat& rotation, GameObject* parent) {
    runner_.BeginHold();
    try {
        GameObject& root = sceneTemplate.Build(parent);
        root.transform().SetPosition(position);
        root.transform().SetRotation(rotation);
        runner_.EndHold();
        return root;
    } catch (...) {
        runner_.EndHold();
        throw;
    }
}

GameObject& Engine::InstantiateInactive(const SceneTemplate& sceneTemplate,
                                        GameObject* parent) {
    runner_.BeginHold();
    try {
        GameObject& root = sceneTemplate.Build(parent);
        root.SetActive(false);
        runner_.EndHold();
        return root;
    } catch (...) {
        runner_.EndHold();
        throw;
    }
}

GameObject* Engine::Instantiate(std::string_view templateName, GameObject* parent) {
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
    return inFrame_ || runner_.dispatching();
}

bool Engine::LoadScene(std::string_view name) {
    if (scenes_.find(name) == scenes_.end()) {
        Log::Error("LoadScene: no scene named '{}'", name);
        return false;
    }
    if (MustDeferLoads()) {
        if (!pendingScene_.empty()) {
            Log::Warning("LoadScene '{}' replaces the load of '{}' pending for this frame", name,
                         pendingScene_);
        }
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
    FlushDestroyed();
    activeScene_ = name;
    // Copied: the builder may register scenes, which could replace this one.
    const SceneBuilder builder = it->second;
    runner_.BeginHold();
    try {
        builder();
    } catch (...) {
        runner_.EndHold();
        throw;
    }
    runner_.EndHold();
}

std::shared_ptr<SceneLoadOperation> Engine::LoadSceneAsync(std::string_view name) {
    auto operation = std::make_shared<SceneLoadOperation>(std::string(name));
    if (scenes_.find(name) == scenes_.end()) {
        Log::Error("LoadSceneAsync: no scene named '{}'", name);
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
    const std::shared_ptr<SceneLoadOperation> operation = asyncLoads_.front();
    if (!operation->AdvanceFrame()) {
        return;
    }
    asyncLoads_.erase(asyncLoads_.begin());
    LoadSceneNow(operation->sceneName());
    operation->Complete(true);
}

}  // namespace engine
