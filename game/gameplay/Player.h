#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventArgs.h"
#include "game/gameplay/EffectPool.h"
#include "game/gameplay/PerfectJumpSequence.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneTemplate.h"
#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/physics/Collision.h"

namespace engine {
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine

namespace Kestrow::Pelloran::Level {
class Platform;
}

namespace Kestrow::Pelloran::Gameplay {

class CameraFollow;

// The player character: jumps on a tap, judges each contact as a landing or a death, counts
// perfect streaks and fever mode, and waits around a revive.
class Player : public engine::Component {
  public:
    static inline engine::Ref<Player> Instance;
    // The pooled perfect-landing effects (the burst, and the "+N" texts used in turn). They
    // outlive scenes; see EffectPool.
    static inline engine::Ref<engine::GameObject> poolInstance;
    static inline EffectPool::Alternating bonusTextPool;

    // Designer values: the asset "player.json" carries them (LoadDesignerValues).
    float collisionForce = 1500.0f;
    // The death as it is seen: the model stands still against the bar for `hitStopTime` real
    // seconds (the hit-stop), then flies off the bar's way at `deathKnockSpeed` metres per
    // second sideways and `deathLift` upwards, turning over at `deathSpin` degrees per second
    // about the camera's line of sight, where the tumble reads. The body's own flight (the
    // push above) is left to the physics as it was, so a death changes no later run.
    float hitStopTime = 0.15f;
    float deathKnockSpeed = 4.0f;
    float deathLift = 9.0f;
    float deathSpin = 420.0f;
    std::vector<engine::Ref<engine::GameObject>> eyes;
    // The part of the character the fever spin turns: its looks, so that the body and its
    // collider keep their rotation. Without one the character itself turns.
    engine::Ref<engine::GameObject> spinPivot;
    float eyeMaxAngle = 40.0f;
    float eyeTransitionTime = 1.0f;  // seconds of real time
    engine::AnimationCurve eyeAnimationCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float jumpTransitionTime = 1.0f;  // seconds of physics time
    engine::AnimationCurve jumpAnimationCurve;
    float jumpQueueTimeout = 0.2f;  // seconds
    float jumpDelta = 1.3f;         // height at curve value 1
    float perfectLenience = 0.48f;  // degrees
    int perfectJumpStreakToVibrate = 11;

    engine::Ref<engine::Rigidbody> rb;
    bool canUpdate = false;
    bool iCanJump = true;
    engine::Ref<engine::Collider> c;
    int lookDirection = 1;
    bool immediateJump = false;
    engine::Ref<CameraFollow> cameraFollow;
    std::vector<float> eyesPositions;
    float jumpTimer = 0.0f;
    std::vector<engine::Ref<engine::GameObject>> activeEffects;
    int jumpCount = 0;
    int perfectJumpCount = 0;
    int currencyCount = 0;
    std::vector<PerfectJumpSequence> PerfectJumpSequences;
    std::vector<engine::Ref<Level::Platform>> Platforms;
    std::shared_ptr<const engine::SceneTemplate> PerfectJumpBonusText;
    std::shared_ptr<const engine::SceneTemplate> FeverModeEffect;
    float PerfectLastJumpX = 0.0f;
    int PerfectJumpCounter = 0;
    int PerfectJumpActiveSequence = 0;
    int PerfectJumpTotal = 0;
    bool enableFeverMode = false;
    engine::Ref<engine::GameObject> feverModeObject;
    bool disableForce = false;
    bool reviveUsed = false;
    bool waitingAfterRevive = false;
    bool waitingBeforeRevive = false;
    glm::vec3 startPosition{0.0f};
    glm::quat startRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool perfectJump = false;

    // Reads "player.json" (jump curve, height and time, perfect stages, queue timeout); a bad
    // field keeps its default with one log line naming file and field.
    void LoadDesignerValues(std::string_view assetPath);

    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    // Where the character is seen: its tumbling model after a death, else the body.
    glm::vec3 VisiblePosition() const;
    bool tumbling() const { return tumble_.running; }
    bool inHitStop() const { return tumble_.running && tumble_.hold > 0.0f; }
    // Gives the model back to the body once the fall is no longer watched.
    void EndTumble();
    void OnDestroy() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    void Jump();
    void runTimer();
    bool canJump() const { return iCanJump; }
    void forbidJumping() { iCanJump = false; }
    void StartGame();
    void ResetAnimation();
    void DisablePlayer();
    void RunFinished();
    void EnableFeverMode();
    void DisableFeverMode();
    bool ShouldShowCountDown() const;
    bool IsWaitingBeforeRevive() const { return waitingBeforeRevive; }
    bool IsWaitingAfterRevive() const { return waitingAfterRevive; }

    // Judges a landing on `platform`; true for a perfect landing or the first of a streak.
    bool HandlePerfectJump(Level::Platform& platform);
    void onCollisionSuccess(const engine::Collision* contact, Level::Platform* platform);
    void onCollisionFailure(const engine::Collision* contact, bool withoutForce);

    void ReviveSuccesful(const void* sender, const Framework::Events::GameEventArgs& args);
    void ReviveUnsuccesful(const void* sender, const Framework::Events::GameEventArgs& args);

    // The object that killed the character, kept for the revive.
    engine::GameObject* deathObject() const { return deathObject_.get(); }

  private:
    // The jump, the fever spin and the eye movement advance from FixedUpdate / Update instead
    // of as timed sequences, so a frame of play allocates nothing.
    enum class JumpPhase : std::uint8_t { None, Curve, WaitingToLand };
    struct JumpState {
        JumpPhase phase = JumpPhase::None;
        float timer = 0.0f;
        float speed = 1.0f;
        glm::vec3 start{0.0f};
        float top = 0.0f;
    };
    // The fever spin turns in the screen plane (about the axis towards the camera), so the
    // face stays towards the player the whole turn instead of showing the back of the head.
    struct SpinState {
        bool running = false;
        float elapsed = 0.0f;
        float duration = 0.0f;
        glm::quat restore{1.0f, 0.0f, 0.0f, 0.0f};  // the turned part's local rotation
    };
    struct EyeState {
        bool running = false;
        float elapsed = 0.0f;  // seconds of real time
        std::array<float, 2> from{};
        std::array<float, 2> to{};
    };

    void StartJumpSequence(float speed);
    void StopJumpSequence();
    void StepJumpCurve();
    void AdvanceSpin(float dt);
    engine::Transform& SpinTarget() const;
    void AdvanceEyes(float unscaledDt);
    void Death(bool reset, const engine::Collision* contact);
    void ReviveAfterDelay();

  public:
    void handleEyes(int idx, bool reverse);

  private:
    void ResetStreak();
    void HandleJumpVibration() const;
    // Makes the pooled effects ahead of the first perfect landing, out of view.
    void MakePooledEffects();
    void ShowPerfectEffects(const engine::SceneTemplate& effect, const Level::Platform& platform,
                            int stage, int score);
    void EnsurePerfectStage();
    void PlaceBody(glm::vec3 position);
    void ZeroVelocities();
    void ConstrainBody();

    engine::Ref<engine::GameObject> deathObject_;
    glm::vec3 deathPoint_{0.0f};
    std::string bonusText_;  // kept to spare the "+N" an allocation a landing
    engine::Ref<Level::Platform> deathPlatform_;
    JumpState jump_;
    SpinState spin_;
    // The model's flight after a death, apart from the body's (see deathKnockSpeed).
    struct TumbleState {
        bool running = false;
        engine::Ref<engine::GameObject> model;
        glm::vec3 localPosition{0.0f};
        glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 velocity{0.0f};  // metres per second
        float spin = 0.0f;         // degrees per second about +z
        float angle = 0.0f;        // degrees turned so far
        float hold = 0.0f;         // real seconds of the hit-stop still to come
    };
    engine::GameObject* ModelRoot() const;
    void StartTumble();
    void AdvanceTumble(float dt);
    TumbleState tumble_;
    EyeState eyesMove_;
    Framework::Events::EventSubscription reviveAccepted_;
    Framework::Events::EventSubscription reviveUnsuccessful_;
    Framework::Events::EventSubscription reviveRefused_;
};

}  // namespace Kestrow::Pelloran::Gameplay
