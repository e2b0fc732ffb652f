#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Ref.h"
#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/time/TimeMode.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tween.h"

namespace tween {

class TweenManager;

// A weak handle to one tween: every call is harmless once the tween is killed (by a call,
// by completing with auto-kill, with its target or with its engine), and the queries then
// answer as for a stopped tween of no length.
//
// The settings return the handle, so a tween reads as one sentence:
//
//     Tweens::Scale(badge, glm::vec3(1.2f), 0.15f)
//         .SetEase(Ease::quadraticOut)
//         .SetLoops(2, LoopType::Yoyo)
//         .SetId("bump");
//
// Settings made right after the tween is created, before its first frame, shape its first
// play. Main thread only.
class TweenHandle {
  public:
    TweenHandle() noexcept = default;

    bool valid() const noexcept { return Resolve() != nullptr; }
    explicit operator bool() const noexcept { return valid(); }

    TweenHandle& SetEase(Ease ease);
    // A designer curve over 0..1 in place of the ease; its value is the eased fraction.
    TweenHandle& SetEase(const engine::AnimationCurve& curve);
    TweenHandle& SetDelay(float seconds);
    // `loops` passes in all; −1 loops for ever. Zero or below −1 is taken as one pass.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle& SetId(std::string id);
    TweenHandle& SetId(int id);
    TweenHandle& SetTimeMode(engine::TimeMode mode);
    // The end is the start plus the value the tween was made with (times it, for
    // quaternion rotations).
    TweenHandle& SetRelative(bool relative = true);
    // Killed when it completes (the default for tweens made in code); a tween kept alive
    // can be played again.
    TweenHandle& SetAutoKill(bool autoKill);
    // A fixed start instead of the value the target has when the tween begins.
    TweenHandle& From(float value);
    TweenHandle& From(glm::vec2 value);
    TweenHandle& From(glm::vec3 value);
    TweenHandle& From(glm::vec4 value);
    TweenHandle& From(const glm::quat& value);
    // Start: when the tween begins from its start (first play and every restart), after
    // its delay. Update: after each frame's value is written. Complete: when it reaches its
    // end playing forwards, or Complete() is called; once per arrival.
    TweenHandle& OnStart(std::function<void()> call);
    TweenHandle& OnUpdate(std::function<void()> call);
    TweenHandle& OnComplete(std::function<void()> call);

    // From the beginning, forwards, with its delay unless told otherwise.
    void Restart(bool withDelay = true) const;
    void PlayForward() const;
    // Towards the start from where it is now; it stops there (no complete callback).
    void PlayBackwards() const;
    // Goes on in the direction it had.
    void Resume() const;
    void Pause() const;
    // Back to the start value, paused; the next play waits for the delay again.
    void Rewind() const;
    // Jumps to the end value and fires the complete callback if it has not fired yet.
    void Complete() const;
    void Kill(bool complete = false) const;
    // Takes the target's value now as the start (a camera that must leave from where it is).
    void ChangeStartToCurrent() const;

    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsBackwards() const;
    // Seconds; with loops, every pass together (infinity when endless).
    float Duration(bool includeLoops = true) const;
    float Elapsed(bool includeLoops = true) const;
    float Delay() const;

  private:
    friend class TweenManager;

    TweenHandle(TweenManager& manager, std::uint32_t index, std::uint32_t generation) noexcept;
    Tween* Resolve() const noexcept;

    engine::Ref<TweenManager> manager_;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace tween
