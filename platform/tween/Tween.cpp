/*
 * Turns frame time into a point on a timeline, that point into an eased fraction, and the fraction
 * into a value written to a transform or passed to a setter. Advance() counts off the delay, calls
 * Begin() to fix the start and end values, then lets Move() shift the elapsed time, write through
 * Apply() and detect arrival. The control calls change the same elapsed time, direction and flags,
 * so they take effect whether they come from game code or from a callback. Callbacks may pause,
 * restart or kill the tween while it is being advanced, which is why state is tested again after
 * them.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/engine/GuardedCall.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/time/TimeState.h"
#include "platform/tween/TweenManager.h"

namespace tween {
namespace {

// A sum of frame lengths counts as reaching a deadline this close to it, so thirty frames
// of 1/60 s make the half second they are.
constexpr double kTolerance = engine::TimeState::kClockTolerance;

}  // namespace

// The minimum duration keeps the divisions by duration_ in PassIndex() and EasedAt() away from
// zero. hasTarget_ records that an object was given, so a null target_ later means it is gone, not
// that there was none.
Tween::Tween(TweenManager& owner, TweenSetup setup)
    : owner_(owner),
      property_(setup.property),
      target_(setup.target),
      get_(std::move(setup.get)),
      set_(std::move(setup.set)),
      to_(setup.to),
      toRotation_(setup.toRotation),
      duration_(std::max(setup.duration, kMinimumDuration)),
      playFrame_(owner.CallFrame()),
      hasTarget_(setup.target != nullptr) {
    // std::max lets NaN and infinity through, so they are replaced here. Zero is accepted without
    // a warning.
    if (!std::isfinite(setup.duration) || setup.duration < 0.0f) {
        engine::Log::Warning("Tween: duration {} is not a length of time; it ends at once",
                             setup.duration);
        duration_ = kMinimumDuration;
    }
    // targetAlive() answers true for a tween without a target, so a transform tween has to be dead
    // from the outset or its reads and writes would go through a null pointer.
    if (!hasTarget_ && property_ != TweenProperty::Value && property_ != TweenProperty::Alpha) {
        engine::Log::Error("Tween: a transform tween needs a target; dropped");
        dead_ = true;
    }
}

void Tween::SetEase(Ease ease) {
    ease_ = ease;
    useCurve_ = false;
}

void Tween::SetCurve(engine::AnimationCurve curve) {
    curve_ = std::move(curve);
    useCurve_ = true;
}

// Once the tween has begun, a new delay is only stored; Restart() and Rewind() pick it up.
void Tween::SetDelay(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        engine::Log::Warning("Tween: delay {} is not a length of time; no delay", seconds);
        seconds = 0.0f;
    }
    delay_ = seconds;
    if (!begun_) {
        delayLeft_ = delay_;
    }
}

void Tween::SetLoops(int loops, LoopType type) {
    loops_ = loops == -1 || loops >= 1 ? loops : 1;
    loopType_ = type;
}

// The flag makes 0 a usable id, distinct from having none.
void Tween::SetId(int id) {
    intId_ = id;
    hasIntId_ = true;
}

// Clearing startRead_ makes the next Begin() or Complete() work out start and end again. A tween
// already under way keeps its old values until then, and PlayBackwards() is ignored meanwhile.
void Tween::SetFrom(glm::vec4 from) {
    from_ = from;
    hasFrom_ = true;
    startRead_ = false;
}

void Tween::SetFrom(const glm::quat& from) {
    fromRotation_ = from;
    hasFrom_ = true;
    startRead_ = false;
}

// --- Timeline --------------------------------------------------------------------------

double Tween::totalDuration() const noexcept {
    // With infinity as the total, the clamp and the end test in Move() need no special case: an
    // endless tween never arrives.
    if (loops_ < 0) {
        return std::numeric_limits<double>::infinity();
    }
    return static_cast<double>(duration_) * loops_;
}

// With a duration of 0.5, elapsed 0.5 is still pass 0 and 0.75 is pass 1. With two loops, 1.0 is
// also pass 1. The tolerance is subtracted after the division, so here it is a fraction of a pass,
// not seconds.
std::int64_t Tween::PassIndex(double elapsed) const noexcept {
    // A pass's end belongs to that pass: the frame that lands on it shows its end value. So
    // the index is ceil(passes) − 1, worked out on integers (this runs for every tween
    // every frame).
    const double passes = elapsed / static_cast<double>(duration_) - kTolerance;
    if (passes <= 0.0) {
        return 0;
    }
    const auto whole = static_cast<std::int64_t>(passes);
    std::int64_t index = static_cast<double>(whole) == passes ? whole - 1 : whole;
    if (loops_ > 0) {
        index = std::min<std::int64_t>(index, loops_ - 1);
    }
    return std::max<std::int64_t>(index, 0);
}

// On a boundary this gives the full pass, not 0, because PassIndex() counts the end as part of the
// pass before it.
double Tween::elapsedInPass() const noexcept {
    const double pass = static_cast<double>(duration_);
    return std::clamp(elapsed_ - static_cast<double>(PassIndex(elapsed_)) * pass, 0.0, pass);
}

float Tween::EasedAt(double elapsed) const {
    const double pass = static_cast<double>(duration_);
    const std::int64_t index = PassIndex(elapsed);
    const double local = elapsed - static_cast<double>(index) * pass;
    float progress = static_cast<float>(std::clamp(local / pass, 0.0, 1.0));
    // Odd yoyo passes flip the progress before easing, so the way back retraces the same curve.
    // With duration 0.5, elapsed 0.6 is 0.2 into pass 1 and becomes 0.8. A yoyo with an even
    // number of loops therefore finishes on progress 0.
    if (loopType_ == LoopType::Yoyo && index % 2 == 1) {
        progress = 1.0f - progress;
    }
    return useCurve_ ? curve_.Evaluate(progress) : Easing::Evaluate(ease_, progress);
}

void Tween::MarkPlayed() {
    playFrame_ = owner_.CallFrame();
}

void Tween::Advance(float scaledSeconds, float unscaledSeconds, int frame) {
    if (!playing_ || dead_) {
        return;
    }
    // In the frame of the call no time passes, not even for the delay. A tween without a delay
    // still begins, so its start value shows in this frame.
    if (playFrame_ == frame) {
        if (!begun_ && delayLeft_ <= 0.0f) {
            Begin();
            if (!dead_ && playing_) {
                Apply();
            }
        }
        return;
    }
    double step = static_cast<double>(timeMode_ == engine::TimeMode::Realtime ? unscaledSeconds
                                                                              : scaledSeconds);
    if (!begun_) {
        if (delayLeft_ > 0.0f) {
            delayLeft_ -= static_cast<float>(step);
            if (static_cast<double>(delayLeft_) > kTolerance) {
                return;
            }
            // The part of the frame left after the delay goes into the tween: 0.010 s of delay and
            // a 0.016 s step leave 0.006 s to move.
            step = std::max(0.0, -static_cast<double>(delayLeft_));
            delayLeft_ = 0.0f;
        }
        Begin();
        if (dead_ || !playing_) {
            return;
        }
    }
    Move(step);
}

void Tween::Move(double seconds) {
    const double total = totalDuration();
    elapsed_ = std::clamp(elapsed_ + direction_ * seconds, 0.0, total);
    // Landing within the tolerance counts as arriving, and the time is then set to the exact end
    // so the final value is not a hair short.
    const bool atEnd = direction_ > 0 && elapsed_ >= total - kTolerance;
    const bool atStart = direction_ < 0 && elapsed_ <= kTolerance;
    if (atEnd) {
        elapsed_ = total;
    } else if (atStart) {
        elapsed_ = 0.0;
    }
    Apply();
    Call(onUpdate_, "Tween update");
    if (dead_) {
        return;
    }
    // The update callback may have restarted or reversed the tween, so direction and time are
    // checked again before it finishes. Arriving at the start only stops it; it is not killed.
    if (atEnd && direction_ > 0 && elapsed_ >= total) {
        Finish();
    } else if (atStart && direction_ < 0 && elapsed_ <= 0.0) {
        playing_ = false;
    }
}

void Tween::Begin() {
    begun_ = true;
    // The start is read once and kept for later restarts. Reading it before the start callback
    // means that a callback moving the target does not shift it.
    if (!startRead_) {
        ReadStart();
    }
    Call(onStart_, "Tween start");
}

void Tween::Finish() {
    playing_ = false;
    if (completed_) {
        return;
    }
    // Set before the callback, so a Complete() made inside it does not fire it a second time.
    completed_ = true;
    Call(onComplete_, "Tween complete");
    // A complete callback that calls Restart() or PlayBackwards() clears completed_, which keeps
    // the tween alive despite auto-kill.
    if (autoKill_ && completed_ && !playing_) {
        dead_ = true;
    }
}

// --- Control -----------------------------------------------------------------------------

void Tween::Restart(bool withDelay) {
    if (dead_) {
        return;
    }
    elapsed_ = 0.0;
    direction_ = 1;
    completed_ = false;
    playing_ = true;
    begun_ = false;
    delayLeft_ = withDelay ? delay_ : 0.0f;
    MarkPlayed();
    // Without a delay the start value is written within this call. With one, the target keeps its
    // present value until the delay has run out.
    if (delayLeft_ <= 0.0f) {
        Begin();
        if (!dead_ && playing_) {
            Apply();
        }
    }
}

void Tween::PlayForward() {
    if (dead_) {
        return;
    }
    direction_ = 1;
    MarkPlayed();
    // A tween already at its end stays stopped; only Restart() or a run backwards lets it play
    // again.
    playing_ = !begun_ || elapsed_ < totalDuration();
}

void Tween::PlayBackwards() {
    // Before the start is known there is nothing to go back to, so the call is ignored and a tween
    // in its first delay carries on.
    if (dead_ || !startRead_) {
        return;
    }
    direction_ = -1;
    completed_ = false;
    begun_ = true;
    delayLeft_ = 0.0f;
    MarkPlayed();
    playing_ = elapsed_ > 0.0;
}

void Tween::Resume() {
    if (dead_) {
        return;
    }
    MarkPlayed();
    playing_ = !begun_ || (direction_ > 0 ? elapsed_ < totalDuration() : elapsed_ > 0.0);
}

void Tween::Rewind() {
    if (dead_) {
        return;
    }
    elapsed_ = 0.0;
    direction_ = 1;
    completed_ = false;
    playing_ = false;
    begun_ = false;
    delayLeft_ = delay_;
    // If the start was never read, the target is left untouched.
    if (startRead_) {
        Apply();
    }
}

void Tween::Complete() {
    if (dead_) {
        return;
    }
    // Completing before the first play still needs the end value, which for a relative tween
    // depends on the start. The start callback does not fire on this path.
    if (!startRead_) {
        ReadStart();
    }
    begun_ = true;
    direction_ = 1;
    if (infinite()) {
        // An endless tween completes at the end of a forward pass: its end value.
        const double pass = static_cast<double>(duration_);
        // With duration 0.5 and elapsed 0.6 the index is 2, so a restarting loop goes to 1.0. Yoyo
        // would be on its way back there, so it takes 3 and goes to 1.5.
        double index = std::floor(elapsed_ / pass) + 1.0;
        if (loopType_ == LoopType::Yoyo && std::fmod(index, 2.0) == 0.0) {
            index += 1.0;
        }
        elapsed_ = index * pass;
    } else {
        elapsed_ = totalDuration();
    }
    Apply();
    Finish();
}

// Drops any fixed start and recomputes the end, but keeps the elapsed time: halfway through a
// linear tween, the next value is halfway between the new start and the end.
void Tween::ChangeStartToCurrent() {
    if (dead_ || !targetAlive()) {
        return;
    }
    hasFrom_ = false;
    ReadStart();
}

// --- Values ------------------------------------------------------------------------------

bool Tween::targetAlive() const noexcept {
    if (!hasTarget_) {
        return true;
    }
    const engine::GameObject* target = target_.get();
    // An object waiting to be destroyed already counts as gone.
    return target != nullptr && !target->destroyRequested();
}

bool Tween::rotational() const noexcept {
    return property_ == TweenProperty::LocalRotation || property_ == TweenProperty::Rotation;
}

void Tween::ReadStart() {
    startRead_ = true;
    if (rotational()) {
        startRotation_ = hasFrom_ ? fromRotation_ : ReadRotation();
        // Multiplying on the right turns by toRotation_ about the start's own axes.
        endRotation_ = relative_ ? startRotation_ * toRotation_ : toRotation_;
        return;
    }
    start_ = hasFrom_ ? from_ : ReadVector();
    end_ = relative_ ? start_ + to_ : to_;
}

void Tween::Apply() {
    if (!targetAlive()) {
        return;
    }
    const float eased = EasedAt(elapsed_);
    if (rotational()) {
        WriteRotation(glm::slerp(startRotation_, endRotation_, eased));
        return;
    }
    WriteVector(start_ + eased * (end_ - start_));
}

glm::vec4 Tween::ReadVector() const {
    if (!targetAlive()) {
        return glm::vec4(0.0f);
    }
    engine::GameObject* target = target_.get();
    switch (property_) {
        case TweenProperty::Position:
            return glm::vec4(target->transform().position(), 0.0f);
        case TweenProperty::LocalPosition:
            return glm::vec4(target->transform().localPosition(), 0.0f);
        case TweenProperty::LocalEulerAngles:
            return glm::vec4(target->transform().localEulerAngles(), 0.0f);
        case TweenProperty::EulerAngles:
            return glm::vec4(target->transform().eulerAngles(), 0.0f);
        case TweenProperty::LocalScale:
            return glm::vec4(target->transform().localScale(), 0.0f);
        case TweenProperty::Alpha:
            // Alpha travels in x from here to WriteVector(), so from_ and to_ must hold it there
            // as well.
            return glm::vec4(get_ ? get_().a : 0.0f, 0.0f, 0.0f, 0.0f);
        case TweenProperty::Value:
            return get_ ? get_() : glm::vec4(0.0f);
        case TweenProperty::LocalRotation:
        case TweenProperty::Rotation:
            break;
    }
    return glm::vec4(0.0f);
}

glm::quat Tween::ReadRotation() const {
    if (!targetAlive()) {
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    const engine::Transform& transform = target_->transform();
    return property_ == TweenProperty::Rotation ? transform.rotation() : transform.localRotation();
}

// Only Apply() calls this, after checking the target, so the transform cases use it untested. It
// can be null for Alpha and Value, which do not touch it.
void Tween::WriteVector(const glm::vec4& value) const {
    engine::GameObject* target = target_.get();
    const glm::vec3 vector(value);
    switch (property_) {
        case TweenProperty::Position:
            target->transform().SetPosition(vector);
            return;
        case TweenProperty::LocalPosition:
            target->transform().SetLocalPosition(vector);
            return;
        case TweenProperty::LocalEulerAngles:
            target->transform().SetLocalEulerAngles(vector);
            return;
        case TweenProperty::EulerAngles:
            target->transform().SetEulerAngles(vector);
            return;
        case TweenProperty::LocalScale:
            target->transform().SetLocalScale(vector);
            return;
        case TweenProperty::Alpha:
            if (get_ && set_) {
                // The colour is read afresh for each write, so changes made elsewhere to r, g and
                // b during a fade survive.
                glm::vec4 colour = get_();
                colour.a = value.x;
                set_(colour);
            }
            return;
        case TweenProperty::Value:
            if (set_) {
                set_(value);
            }
            return;
        case TweenProperty::LocalRotation:
        case TweenProperty::Rotation:
            return;
    }
}

void Tween::WriteRotation(const glm::quat& value) const {
    engine::Transform& transform = target_->transform();
    if (property_ == TweenProperty::Rotation) {
        transform.SetRotation(value);
    } else {
        transform.SetLocalRotation(value);
    }
}

// The callback can change this tween, so callers must check dead_ and playing_ again before going
// on.
void Tween::Call(const std::function<void()>& call, const char* what) {
    if (call) {
        engine::GuardedCall(what, &owner_, call);
    }
}

}  // namespace tween
