/*
 * Forwards each call to a tween that the manager owns, looking it up afresh every time instead of
 * keeping a pointer. A handle is a manager reference plus a slot index and the generation that
 * slot had when the tween was made. When the lookup fails, settings still return the handle so a
 * chain runs on, controls do nothing, and queries answer false or zero.
 */
#include "platform/tween/TweenHandle.h"

#include <limits>
#include <utility>

#include "platform/tween/TweenManager.h"

namespace tween {

TweenHandle::TweenHandle(TweenManager& manager, std::uint32_t index,
                         std::uint32_t generation) noexcept
    : manager_(manager), index_(index), generation_(generation) {}

// The generation tells a reused slot from the tween this handle was made for: once slot 4 is swept
// its generation goes from 0 to 1, so a handle holding (4, 0) gets null even if a new tween sits
// there. A default handle also holds (0, 0), which could match a real slot; its empty manager
// reference is what stops it.
Tween* TweenHandle::Resolve() const noexcept {
    const TweenManager* manager = manager_.get();
    return manager != nullptr ? manager->Resolve(index_, generation_) : nullptr;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (Tween* tween = Resolve()) {
        tween->SetEase(ease);
    }
    return *this;
}

TweenHandle& TweenHandle::SetEase(const engine::AnimationCurve& curve) {
    if (Tween* tween = Resolve()) {
        tween->SetCurve(curve);
    }
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (Tween* tween = Resolve()) {
        tween->SetDelay(seconds);
    }
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (Tween* tween = Resolve()) {
        tween->SetLoops(loops, type);
    }
    return *this;
}

TweenHandle& TweenHandle::SetId(std::string id) {
    if (Tween* tween = Resolve()) {
        tween->SetId(std::move(id));
    }
    return *this;
}

TweenHandle& TweenHandle::SetId(int id) {
    if (Tween* tween = Resolve()) {
        tween->SetId(id);
    }
    return *this;
}

TweenHandle& TweenHandle::SetTimeMode(engine::TimeMode mode) {
    if (Tween* tween = Resolve()) {
        tween->SetTimeMode(mode);
    }
    return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
    if (Tween* tween = Resolve()) {
        tween->SetRelative(relative);
    }
    return *this;
}

TweenHandle& TweenHandle::SetAutoKill(bool autoKill) {
    if (Tween* tween = Resolve()) {
        tween->SetAutoKill(autoKill);
    }
    return *this;
}

// Narrower starts are padded with zeros and end in the vec4 overload, so 0.5 becomes (0.5, 0, 0,
// 0).
TweenHandle& TweenHandle::From(float value) {
    return From(glm::vec4(value, 0.0f, 0.0f, 0.0f));
}

TweenHandle& TweenHandle::From(glm::vec2 value) {
    return From(glm::vec4(value, 0.0f, 0.0f));
}

TweenHandle& TweenHandle::From(glm::vec3 value) {
    return From(glm::vec4(value, 0.0f));
}

TweenHandle& TweenHandle::From(glm::vec4 value) {
    if (Tween* tween = Resolve()) {
        tween->SetFrom(value);
    }
    return *this;
}

// Kept apart from the vec4 path because the tween stores rotation starts in a separate quaternion.
TweenHandle& TweenHandle::From(const glm::quat& value) {
    if (Tween* tween = Resolve()) {
        tween->SetFrom(value);
    }
    return *this;
}

// A tween holds one callback of each kind, so a second call replaces the first instead of adding
// to it.
TweenHandle& TweenHandle::OnStart(std::function<void()> call) {
    if (Tween* tween = Resolve()) {
        tween->OnStart(std::move(call));
    }
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> call) {
    if (Tween* tween = Resolve()) {
        tween->OnUpdate(std::move(call));
    }
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> call) {
    if (Tween* tween = Resolve()) {
        tween->OnComplete(std::move(call));
    }
    return *this;
}

// The controls are const because they change the tween, not the handle, so a const handle can
// still drive it.
void TweenHandle::Restart(bool withDelay) const {
    if (Tween* tween = Resolve()) {
        tween->Restart(withDelay);
    }
}

void TweenHandle::PlayForward() const {
    if (Tween* tween = Resolve()) {
        tween->PlayForward();
    }
}

void TweenHandle::PlayBackwards() const {
    if (Tween* tween = Resolve()) {
        tween->PlayBackwards();
    }
}

void TweenHandle::Resume() const {
    if (Tween* tween = Resolve()) {
        tween->Resume();
    }
}

void TweenHandle::Pause() const {
    if (Tween* tween = Resolve()) {
        tween->Pause();
    }
}

void TweenHandle::Rewind() const {
    if (Tween* tween = Resolve()) {
        tween->Rewind();
    }
}

void TweenHandle::Complete() const {
    if (Tween* tween = Resolve()) {
        tween->Complete();
    }
}

void TweenHandle::Kill(bool complete) const {
    if (Tween* tween = Resolve()) {
        if (complete) {
            // Completing has to come first, while the tween is still alive, so that the end value
            // is written and the callback can fire. Kill() then only marks the tween dead: handles
            // stop resolving at once, and the manager frees the slot in a later sweep.
            tween->Complete();
        }
        tween->Kill();
    }
}

void TweenHandle::ChangeStartToCurrent() const {
    if (Tween* tween = Resolve()) {
        tween->ChangeStartToCurrent();
    }
}

bool TweenHandle::IsPlaying() const {
    const Tween* tween = Resolve();
    return tween != nullptr && tween->playing();
}

bool TweenHandle::IsComplete() const {
    const Tween* tween = Resolve();
    // A tween that auto-kills on completing no longer resolves, so this answers false for it; only
    // a tween kept alive can report true.
    return tween != nullptr && tween->complete();
}

bool TweenHandle::IsBackwards() const {
    const Tween* tween = Resolve();
    return tween != nullptr && tween->backwards();
}

float TweenHandle::Duration(bool includeLoops) const {
    const Tween* tween = Resolve();
    if (tween == nullptr) {
        return 0.0f;
    }
    // For 4 loops of 0.5 s this gives 0.5, and the line below gives 2.
    if (!includeLoops) {
        return tween->duration();
    }
    return tween->infinite() ? std::numeric_limits<float>::infinity()
                             : static_cast<float>(tween->totalDuration());
}

float TweenHandle::Elapsed(bool includeLoops) const {
    const Tween* tween = Resolve();
    if (tween == nullptr) {
        return 0.0f;
    }
    // With restarting passes of 0.5 s, 1.2 s into the timeline reads as 1.2 with loops and about
    // 0.2 without.
    return static_cast<float>(includeLoops ? tween->elapsed() : tween->elapsedInPass());
}

float TweenHandle::Delay() const {
    const Tween* tween = Resolve();
    // The delay as set, not what is left of it while the tween waits.
    return tween != nullptr ? tween->delay() : 0.0f;
}

}  // namespace tween
