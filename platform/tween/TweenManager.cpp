#include "platform/tween/TweenManager.h"

#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"

namespace tween {
namespace {

// The manager of the engine that made it. A handle into the registry goes empty with the
// manager's object, so a manager of an engine that is gone is never answered.
engine::Ref<TweenManager>& CurrentManager() {
    static engine::Ref<TweenManager> manager;
    return manager;
}

}  // namespace

TweenManager* TweenManager::Find() noexcept {
    TweenManager* manager = CurrentManager().get();
    const engine::Engine* current = engine::Engine::Current();
    if (manager == nullptr || current == nullptr || &manager->gameObject().engine() != current) {
        return nullptr;
    }
    return manager;
}

TweenManager* TweenManager::Instance() {
    if (TweenManager* manager = Find()) {
        return manager;
    }
    engine::Engine* current = engine::Engine::Current();
    if (current == nullptr) {
        engine::Log::Error("Tween: no engine runs, so no tween can be made");
        return nullptr;
    }
    engine::GameObject& carrier = current->CreateGameObject(kObjectName);
    current->DontDestroyOnLoad(carrier);
    TweenManager& manager = carrier.AddComponent<TweenManager>();
    CurrentManager() = &manager;
    return &manager;
}

int TweenManager::CallFrame() const noexcept {
    const engine::Engine& engine = gameObject().engine();
    return engine.inFrame() ? engine.time().frameCount : kNoFrame;
}

TweenHandle TweenManager::Create(TweenSetup setup) {
    auto tween = std::make_unique<Tween>(*this, std::move(setup));
    std::uint32_t index = 0;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        // Every slot can be freed in one sweep; room for them now keeps sweeping off the heap.
        freeSlots_.reserve(slots_.capacity());
    }
    Slot& slot = slots_[index];
    slot.tween = std::move(tween);
    return TweenHandle(*this, index, slot.generation);
}

Tween* TweenManager::Resolve(std::uint32_t index, std::uint32_t generation) const noexcept {
    if (index >= slots_.size()) {
        return nullptr;
    }
    const Slot& slot = slots_[index];
    if (slot.generation != generation || !slot.tween || slot.tween->dead()) {
        return nullptr;
    }
    // A tween whose target is going answers nothing more, as if it had already been swept.
    if (!slot.tween->targetAlive()) {
        slot.tween->Kill();
        return nullptr;
    }
    return slot.tween.get();
}

void TweenManager::Update() {
    const engine::TimeState& time = gameObject().engine().time();
    ++busy_;
    // Tweens made during the sweep below wait for the next frame (they could not move in
    // this one anyway: time counts from the call that made them).
    const std::size_t count = slots_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween* tween = slots_[i].tween.get();
        if (tween == nullptr || tween->dead()) {
            continue;
        }
        if (!tween->targetAlive()) {
            tween->Kill();
            continue;
        }
        tween->Advance(time.deltaTime, time.unscaledDeltaTime, time.frameCount);
    }
    --busy_;
    Sweep();
}

void TweenManager::Sweep() {
    // A tween's own call may be on the stack (a callback that kills tweens): freeing waits
    // until the outermost pass is done.
    if (busy_ > 0) {
        return;
    }
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        if (slot.tween && slot.tween->dead()) {
            slot.tween.reset();
            ++slot.generation;
            freeSlots_.push_back(static_cast<std::uint32_t>(i));
        }
    }
}

void TweenManager::OnDestroy() {
    slots_.clear();
    freeSlots_.clear();
}

std::size_t TweenManager::tweenCount() const noexcept {
    std::size_t live = 0;
    for (const Slot& slot : slots_) {
        if (slot.tween && !slot.tween->dead()) {
            ++live;
        }
    }
    return live;
}

template <typename Action>
int TweenManager::ForEach(const TweenFilter& filter, Action action) {
    int reached = 0;
    ++busy_;
    // Only the tweens that exist now: one made by a callback of the action is not reached.
    const std::size_t count = slots_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween* tween = slots_[i].tween.get();
        if (tween == nullptr || tween->dead()) {
            continue;
        }
        if (!tween->targetAlive()) {
            tween->Kill();
        } else if (filter.Matches(*tween)) {
            action(*tween);
            ++reached;
        }
    }
    --busy_;
    Sweep();
    return reached;
}

int TweenManager::Kill(const TweenFilter& filter, bool complete) {
    return ForEach(filter, [complete](Tween& tween) {
        if (complete) {
            tween.Complete();
        }
        tween.Kill();
    });
}

int TweenManager::Pause(const TweenFilter& filter) {
    return ForEach(filter, [](Tween& tween) { tween.Pause(); });
}

int TweenManager::Resume(const TweenFilter& filter) {
    return ForEach(filter, [](Tween& tween) { tween.Resume(); });
}

int TweenManager::Restart(const TweenFilter& filter, bool withDelay) {
    return ForEach(filter, [withDelay](Tween& tween) { tween.Restart(withDelay); });
}

int TweenManager::PlayForward(const TweenFilter& filter) {
    return ForEach(filter, [](Tween& tween) { tween.PlayForward(); });
}

int TweenManager::PlayBackwards(const TweenFilter& filter) {
    return ForEach(filter, [](Tween& tween) { tween.PlayBackwards(); });
}

int TweenManager::Rewind(const TweenFilter& filter) {
    return ForEach(filter, [](Tween& tween) { tween.Rewind(); });
}

int TweenManager::Complete(const TweenFilter& filter) {
    return ForEach(filter, [](Tween& tween) { tween.Complete(); });
}

int TweenManager::ChangeStartToCurrent(const TweenFilter& filter) {
    return ForEach(filter, [](Tween& tween) { tween.ChangeStartToCurrent(); });
}

int TweenManager::PlayingCount(const TweenFilter& filter) const {
    int playing = 0;
    for (const Slot& slot : slots_) {
        if (slot.tween && slot.tween->playing() && filter.Matches(*slot.tween)) {
            ++playing;
        }
    }
    return playing;
}

void TweenManager::Collect(const TweenFilter& filter, std::vector<TweenHandle>& out) {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const Slot& slot = slots_[i];
        if (slot.tween && !slot.tween->dead() && filter.Matches(*slot.tween)) {
            out.push_back(TweenHandle(*this, static_cast<std::uint32_t>(i), slot.generation));
        }
    }
}

}  // namespace tween
