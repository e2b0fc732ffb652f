#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "game/level/PlatformValues.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class Rigidbody;
namespace render {
class MeshRenderer;
}
}  // namespace engine

namespace Kestrow::Pelloran::Level {

// One bar of the tower: waits for its start time on its own clock, swings from 90 degrees
// (times its direction) to 180 about the vertical axis, and rests, or stops where a landing
// catches it. A fireball sweeps on back to 90 degrees and vanishes instead of resting.
//
// The swing and the flash are stepped once per frame in Update rather than as sequences, so a
// frame of play allocates nothing.
//
// A tall tower holds thousands of bars with nothing to do: those at rest, and those whose
// start is seconds away. Such a bar sleeps (it leaves the engine's per-frame passes). A bar
// at rest has no state that moves; a waiting bar's start clock is kept for it by the
// spawner (see ChunksManager::SleepUntilStart), which adds the very same step each physics
// step, so the clock it finds on waking is the one it would have counted itself. Every call
// that changes a bar wakes it first.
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
    // The flash: the additive colour ("_ColorAdditive") of the bar's own material.
    glm::vec4 colorAdditive{0.0f};
    // The bar's mesh (under it, found when it wakes); none in a bare test bar.
    engine::Ref<engine::render::MeshRenderer> meshRenderer;
    // The currency pickup the spawner put on the bar; none once it is taken.
    engine::Ref<engine::GameObject> pickup;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    void initialize(const PlatformValues& platformValues, float startedTime);
    float GetDirection() const;
    bool IsDestinationReached() const { return destinationReached; }
    void StartGame();
    void GameOver();
    void SetFrozen(bool freeze);
    void stop(bool grantScore);
    void onPlayerJumped(bool grantScore);
    void completionCheck();
    void MoveToFinalPosition();
    // Starts the flash when the spawner lets it (see ChunksManager::MayFlash).
    void Flash();
    // Ends a running flash at once, its colour back to none.
    void EndFlash();
    bool IsFlashing() const { return flashing; }

    // The angle of the swing so far, in degrees about the vertical axis (0..360).
    float CurrentYaw() const;
    bool IsSwinging() const { return swinging; }
    bool IsDropWaiting() const { return dropWaiting; }
    // Back into the per-frame passes, its start clock brought up to date. Harmless when awake.
    void Wake();
    // Called by the spawner when the start clock it kept for this bar is handed back.
    void ResumeStartClock(float clock);
    // A bar at rest, far below the character, made ready to be placed again as a new bar:
    // every field as a freshly built bar has it after its start, awake, its body free and
    // unturned at the container's origin. The caller initializes it afterwards.
    void Recycle();

    // A waiting bar sleeps while its start is more than this far off on its start clock, and
    // is woken when it comes within kWakeLead: far enough that whatever reads the next bar's
    // timing (the bot, the character) always finds it awake.
    static constexpr float kSleepLead = 5.0f;  // seconds of start clock
    static constexpr float kWakeLead = 3.0f;   // seconds of start clock

  private:
    void DrawLook() const;
    void BeginSwing();
    void SwingStep(float frameTime);
    void FinishSwing();
    void StepFlash(float frameTime);
    void UpdateDropWait();
    void MaybeSleep();
    // A hidden pickup sleeps while its bar does (see CurrencyObject).
    void WakePickup() const;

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
    bool startClockKept = false;  // asleep with the spawner keeping its start clock
};

}  // namespace Kestrow::Pelloran::Level
