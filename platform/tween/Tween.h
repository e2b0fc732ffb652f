#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/time/TimeMode.h"
#include "platform/tween/Easing.h"

namespace tween {

class TweenManager;

// What a tween writes. Transform properties act on the target's transform; `Alpha` and
// `Value` go through a getter/setter pair, so anything with a colour or a number can be
// tweened without this library knowing its class.
enum class TweenProperty : std::uint8_t {
    Position,
    LocalPosition,
    LocalEulerAngles,  // degrees, interpolated per axis: 0 to 360 is a full turn
    EulerAngles,
    LocalRotation,  // quaternions, the short way round
    Rotation,
    LocalScale,
    Alpha,  // the alpha of a colour read and written through the pair; r, g, b are kept
    Value,  // up to four floats through the pair
};

// How a tween with several loops goes round: back to the start each time, or to and fro.
enum class LoopType : std::uint8_t { Restart, Yoyo };

// Getter and setter of a tweened colour or value (unused components are ignored).
using ValueGetter = std::function<glm::vec4()>;
using ValueSetter = std::function<void(const glm::vec4&)>;

// Everything a new tween needs; the rest has defaults and is set through its handle.
struct TweenSetup {
    TweenProperty property = TweenProperty::Value;
    // The object the tween acts on: its transform for the transform properties, and for
    // every property the object whose destruction ends the tween and whose tweens
    // `TweenFilter` finds. May be null for a value tween that touches no object.
    engine::GameObject* target = nullptr;
    ValueGetter get;
    ValueSetter set;
    glm::vec4 to{0.0f};
    glm::quat toRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float duration = 0.0f;  // seconds of one pass
};

// One tween: where it is on its timeline, and how to turn that into a value.
//
// The timeline runs from 0 to duration × loops (endless for loops −1); playing backwards
// runs it towards 0 from wherever it is. The start value is read from the target when the
// tween first begins (after its delay) unless one was given, and kept for every restart and
// loop after that. Time is counted from the call that set the tween going: a tween made or
// played during a frame first moves in the next one.
//
// Owned by a TweenManager; game code holds TweenHandles. Main thread only.
class Tween {
  public:
    // Seconds below which a duration counts as zero: such a tween ends at its first step.
    static constexpr float kMinimumDuration = 1e-4f;

    Tween(TweenManager& owner, TweenSetup setup);
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Settings.
    void SetEase(Ease ease);
    void SetCurve(engine::AnimationCurve curve);
    void SetDelay(float seconds);
    void SetLoops(int loops, LoopType type);
    void SetId(std::string id) { stringId_ = std::move(id); }
    void SetId(int id);
    void SetTimeMode(engine::TimeMode mode) { timeMode_ = mode; }
    void SetRelative(bool relative) { relative_ = relative; }
    void SetAutoKill(bool autoKill) { autoKill_ = autoKill; }
    void SetFrom(glm::vec4 from);
    void SetFrom(const glm::quat& from);
    void OnStart(std::function<void()> call) { onStart_ = std::move(call); }
    void OnUpdate(std::function<void()> call) { onUpdate_ = std::move(call); }
    void OnComplete(std::function<void()> call) { onComplete_ = std::move(call); }

    // Control.
    void Restart(bool withDelay);
    void PlayForward();
    void PlayBackwards();
    void Resume();
    void Pause() { playing_ = false; }
    void Rewind();
    void Complete();
    void Kill() { dead_ = true; }
    void ChangeStartToCurrent();

    // One frame of `scaledSeconds` / `unscaledSeconds`; `frame` is the frame's number.
    void Advance(float scaledSeconds, float unscaledSeconds, int frame);

    bool dead() const noexcept { return dead_; }
    bool playing() const noexcept { return playing_ && !dead_; }
    bool complete() const noexcept { return completed_; }
    bool backwards() const noexcept { return direction_ < 0; }
    bool infinite() const noexcept { return loops_ < 0; }
    float duration() const noexcept { return duration_; }
    float delay() const noexcept { return delay_; }
    int loops() const noexcept { return loops_; }
    // Seconds of every pass together; infinity for endless loops.
    double totalDuration() const noexcept;
    // Seconds into the whole timeline, or into the current pass.
    double elapsed() const noexcept { return elapsed_; }
    double elapsedInPass() const noexcept;

    const std::string& stringId() const noexcept { return stringId_; }
    bool hasIntId() const noexcept { return hasIntId_; }
    int intId() const noexcept { return intId_; }
    bool hasTarget() const noexcept { return hasTarget_; }
    engine::GameObject* target() const noexcept { return target_.get(); }
    // False once a target the tween had is gone or going.
    bool targetAlive() const noexcept;

  private:
    void Begin();
    void Move(double seconds);
    void Finish();
    void Apply();
    void ReadStart();
    glm::vec4 ReadVector() const;
    glm::quat ReadRotation() const;
    void WriteVector(const glm::vec4& value) const;
    void WriteRotation(const glm::quat& value) const;
    std::int64_t PassIndex(double elapsed) const noexcept;
    float EasedAt(double elapsed) const;
    bool rotational() const noexcept;
    void MarkPlayed();
    void Call(const std::function<void()>& call, const char* what);

    TweenManager& owner_;
    TweenProperty property_;
    engine::Ref<engine::GameObject> target_;
    ValueGetter get_;
    ValueSetter set_;

    glm::vec4 to_;
    glm::vec4 from_{0.0f};
    glm::vec4 start_{0.0f};
    glm::vec4 end_{0.0f};
    glm::quat toRotation_;
    glm::quat fromRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat startRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat endRotation_{1.0f, 0.0f, 0.0f, 0.0f};

    engine::AnimationCurve curve_;
    std::string stringId_;
    std::function<void()> onStart_;
    std::function<void()> onUpdate_;
    std::function<void()> onComplete_;

    double elapsed_ = 0.0;
    float duration_;
    float delay_ = 0.0f;
    float delayLeft_ = 0.0f;
    int loops_ = 1;
    int intId_ = 0;
    int direction_ = 1;
    int playFrame_;  // frame of the call that set the tween going; it does not move then
    Ease ease_ = Ease::linear;
    LoopType loopType_ = LoopType::Restart;
    engine::TimeMode timeMode_ = engine::TimeMode::Scaled;
    bool hasTarget_;
    bool hasIntId_ = false;
    bool useCurve_ = false;
    bool hasFrom_ = false;
    bool relative_ = false;
    bool autoKill_ = true;
    bool startRead_ = false;
    bool begun_ = false;
    bool playing_ = true;
    bool completed_ = false;
    bool dead_ = false;
};

}  // namespace tween
