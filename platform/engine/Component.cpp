/*
 * Passes a component's requests to the engine's runner and schedulers, with the component itself
 * as the owner. State changes are stored in the component first and then announced to the runner.
 * The engine is reached through the game object, so these requests need an attached component.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const noexcept {
    return gameObject_->transform();
}

bool Component::isActiveAndEnabled() const noexcept {
    // gameObject_ starts out null, so it is tested before it is followed.
    return enabled_ && !dying_ && gameObject_ != nullptr && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    // The flag changes first because Reconcile receives only the component and must find the new
    // state in it.
    enabled_ = enabled;
    gameObject_->engine().runner_.Reconcile(*this);
}

void Component::SetSleeping(bool sleeping) {
    if (sleeping_ == sleeping) {
        return;
    }
    sleeping_ = sleeping;
    gameObject_->engine().runner_.SleepChanged(*this);
}

void Component::Invoke(std::string_view name, float delay, std::function<void()> call,
                       TimeMode mode) {
    // The destroy request cancels pending calls, so a later one is dropped here.
    if (destroyRequested_) {
        return;
    }
    // The negative rate sets a single call apart from a repeating one, which is why
    // InvokeRepeating raises negative rates to 0.
    gameObject_->engine().delayedCalls().Schedule(*this, name, delay, -1.0f, mode, std::move(call));
}

void Component::InvokeRepeating(std::string_view name, float delay, float rate,
                                std::function<void()> call, TimeMode mode) {
    if (destroyRequested_) {
        return;
    }
    if (rate < 0.0f) {
        Log::Warning("InvokeRepeating '{}' on '{}': rate {} is negative; repeating every frame",
                     name, gameObject_->name(), rate);
        rate = 0.0f;
    }
    gameObject_->engine().delayedCalls().Schedule(*this, name, delay, rate, mode, std::move(call));
}

void Component::CancelInvoke(std::string_view name) {
    gameObject_->engine().delayedCalls().Cancel(*this, name);
}

void Component::CancelInvoke() {
    gameObject_->engine().delayedCalls().CancelAll(*this);
}

bool Component::IsInvoking(std::string_view name) const {
    return gameObject_->engine().delayedCalls().IsPending(*this, name);
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    // isActiveAndEnabled does not look at awoken_, so a component still waiting for its build to
    // finish needs the separate test.
    if (!awoken_ || !isActiveAndEnabled() || destroyRequested_) {
        Log::Warning("StartSequence on '{}' refused: the component is not active and enabled",
                     gameObject_->name());
        return {};
    }
    return gameObject_->engine().sequences().Start(*this, std::move(sequence));
}

void Component::StopSequence(const SequenceHandle& handle) {
    if (handle.owner() == this) {
        handle.Stop();
    }
}

void Component::StopAllSequences() {
    gameObject_->engine().sequences().StopAll(*this);
}

void Component::AddCleanup(std::function<void()> cleanup) {
    // Appending keeps the order of registration, which running them newest first depends on.
    cleanups_.push_back(std::move(cleanup));
}

}  // namespace engine
