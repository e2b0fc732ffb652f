#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "game/level/PlatformValues.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class Rigidbody;
}

namespace Kestrow::Pelloran::Level {

// One bar of the tower: waits for its start time on its own clock, swings from 90 degrees
// (times its direction) to 180 about the vertical axis, and rests, or stops where a landing
// catches it. A fireball sweeps on back to 90 degrees and vanishes instead of resting.
//
// The swing and the flash are stepped once per frame in Update rather than as sequences, so a
// frame of play allocates nothing.
class Platform : public engine::Component {
  public:
    static constexpr float kRestAngle = 180.0f;     // degrees
    static constexpr float kStartAngle = 90.0f;     // degrees, times the direction
    static constexpr float kHiddenHeight = 100.0f;  // out of view until the platform drops

    int idx = 0;
    engine::Ref<engine::Rigidbody> rb;
    bool canMove = false;
    bool frozen = false;
    bool gameOver = false;
    glm::vec3 startingPosition{0.0f};
    float currentY = 0.0f;
    float gameStartedTime = 0.0f;
    PlatformValues _platformValues;
    bool animating = false;
    float timeMod = 1.0f;
    bool destinationReached = false;
    float targetX = 0.0f;
    bool isFireball = false;
    bool secondRound = false;
    int mainMaterialElementID = 0;
    float timer = 0.0f;
    // The material's additive colour ("_ColorAdditive"), kept here until platforms are drawn.
    glm::vec4 colorAdditive{0.0f};

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    void initialize(const PlatformValues& platformValues, float startedTime);
    float GetDirection() const;
    bool IsDestinationReached() const { return destinationReached; }
    void StartGame();
    void GameOver();
    void SetFrozen(bool freeze) { frozen = freeze; }
    void stop(bool grantScore);
    void onPlayerJumped(bool grantScore);
    void completionCheck();
    void MoveToFinalPosition();
    void Flash();

    // The angle of the swing so far, in degrees about the vertical axis (0..360).
    float CurrentYaw() const;
    bool IsSwinging() const { return swinging; }
    bool IsDropWaiting() const { return dropWaiting; }

  private:
    void BeginSwing();
    void SwingStep(float frameTime);
    void FinishSwing();
    void StepFlash(float frameTime);
    void UpdateDropWait();

    // Every call into the body, so the swing logic reads as angles.
    void TurnTo(float yawDegrees);
    void ZeroVelocities();
    void ConstrainToSwing();
    void FreezeAllMotion();
    void SetCollisions(bool on);

    bool swinging = false;
    int swingStartFrame = -1;
    float swingTime = 0.0f;
    bool flashing = false;
    float flashProgress = 0.0f;
    bool dropWaiting = false;
    float dropStartTime = 0.0f;
};

}  // namespace Kestrow::Pelloran::Level
