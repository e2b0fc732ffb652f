#include "game/level/Platform.h"

#include <algorithm>

#include "game/gameplay/CurrencyObject.h"
#include "game/gameplay/GameManager.h"
#include "game/level/ChunksManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/math/EulerAngles.h"
#include "platform/engine/math/RandomStream.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/RigidbodyConstraints.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/time/Time.h"

namespace Kestrow::Pelloran::Level {

namespace {

using Gameplay::GameManager;

// A fixed seed, so the looks come in the same sequence each time the program runs.
constexpr std::uint64_t kLookSeed = 0x5EED'0F'BA25ULL;

// Every bar of a run counts its start clock by the run's one factor, whenever it was built
// (see ChunksManager's clocks); a bar outside any run by the clock as it is now.
float TimeModNow() {
    if (ChunksManager::instance) {
        return ChunksManager::instance->StartClockFactor();
    }
    if (GameManager::instance) {
        return GameManager::instance->GetTimeMod();
    }
    const float scale = engine::Time::timeScale();
    return scale > 0.0f ? 1.0f / scale : 1.0f;
}

// The looks draw from a stream of their own, so a drawn tower and a headless one play the
// same run from one seed.
engine::RandomStream& LookRandom() {
    static engine::RandomStream stream(kLookSeed);
    return stream;
}

float Fraction(float t, float total) {
    // A total of 0 or less counts as finished, which also avoids the division.
    return total > 0.0f ? std::clamp(t / total, 0.0f, 1.0f) : 1.0f;
}

}  // namespace

void Platform::Awake() {
    rb = GetComponent<engine::Rigidbody>();
    meshRenderer = gameObject().GetComponentInChildren<engine::render::MeshRenderer>(true);
}

void Platform::Start() {
    DrawLook();
    timeMod = TimeModNow();
}

void Platform::DrawLook() const {
    if (meshRenderer && meshRenderer->sharedMaterial()) {
        // The theme's one material: every bar shows the offset drawn last.
        meshRenderer->sharedMaterial()->SetFloat("_UVOffset", LookRandom().value());
    }
}

// Brings a used bar back to the state of a new one; a field added to the bar's running state needs
// its reset here too. Wake() must come first: it reads startClockKept, which is cleared further
// down, and the timer is zeroed after it, so a clock handed back on waking does not survive.
void Platform::Recycle() {
    Wake();
    idx = 0;
    canMove = false;
    frozen = false;
    gameOver = false;
    startingPosition = glm::vec3(0.0f);
    currentY = 0.0f;
    gameStartedTime = 0.0f;
    _platformValues = PlatformValues{};
    animating = false;
    destinationReached = false;
    targetX = 0.0f;
    isFireball = false;
    secondRound = false;
    timer = 0.0f;
    colorAdditive = glm::vec4(0.0f);
    swinging = false;
    swingStartFrame = -1;
    swingTime = 0.0f;
    flashing = false;
    flashProgress = 0.0f;
    dropWaiting = false;
    dropStartTime = 0.0f;
    startClockKept = false;
    // The last run leaves the body frozen or limited to its swing, and possibly without
    // collisions.
    if (engine::Rigidbody* body = rb.get()) {
        body->SetConstraints(engine::RigidbodyConstraints::None);
        body->SetDetectCollisions(true);
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
    engine::Transform& t = transform();
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (rb) {
        // A kinematic turn still waiting for the step would undo the reset.
        rb->MoveRotation(t.rotation());
    }
    // What a new bar's start does: the look draw keeps its stream in step with a tower of
    // new bars.
    DrawLook();
    timeMod = TimeModNow();
}

void Platform::initialize(const PlatformValues& platformValues, float startedTime) {
    gameStartedTime = startedTime;
    _platformValues = platformValues;
    // Read now and kept, since a bar that waits to drop uses this height only later.
    currentY = ChunksManager::instance ? ChunksManager::instance->currentPlatformY : 0.0f;

    engine::Transform& t = transform();
    const glm::vec3 position = t.localPosition();
    const glm::vec3 angles = t.localEulerAngles();
    t.SetLocalPosition({position.x, kHiddenHeight, 0.0f});
    t.SetLocalEulerAngles({angles.x, _platformValues.Direction * kStartAngle, angles.z});
    // Recorded while the bar is still at the hidden height, not at its place in the tower.
    startingPosition = t.localPosition();

    const bool shouldFall = GameManager::instance && GameManager::instance->platformsShouldFall;
    if (shouldFall && _platformValues.DelayAfterLevelStart > 0.0f) {
        dropWaiting = true;
        dropStartTime = engine::Time::time();
        // The hidden bar must not touch anything; UpdateDropWait() turns collisions on again once
        // the bar is in place.
        SetCollisions(false);
        return;
    }
    t.SetLocalPosition({position.x, currentY, 0.0f});
    canMove = true;
    frozen = false;
}

void Platform::UpdateDropWait() {
    // The same wait the start clock would make: an endless extension's start time counts
    // from the run's start, which its start offset already covers.
    // The wait is in seconds of the start clock, which counts the game clock times timeMod.
    const float wait = _platformValues.DelayAfterLevelStart - gameStartedTime;
    if ((engine::Time::time() - dropStartTime) * timeMod < wait) {
        return;
    }
    dropWaiting = false;
    engine::Transform& t = transform();
    const glm::vec3 position = t.localPosition();
    t.SetLocalPosition({position.x, currentY, position.z});
    SetCollisions(true);
    canMove = true;
    frozen = false;
    // The drop already waited out the start time; the start clock must not wait it again.
    timer = std::max(timer, _platformValues.DelayAfterLevelStart - gameStartedTime);
}

// Groups as (isFireball && secondRound) ? 0 : Direction, so a fireball on its way back reports no
// direction while the stored one still steers its swing.
float Platform::GetDirection() const {
    return isFireball && secondRound ? 0.0f : _platformValues.Direction;
}

void Platform::Wake() {
    if (!sleeping()) {
        return;
    }
    if (startClockKept && ChunksManager::instance) {
        ChunksManager::instance->WakeFromStartClock(*this);
    }
    startClockKept = false;
    SetSleeping(false);
    WakePickup();
}

void Platform::ResumeStartClock(float clock) {
    timer = clock;
    startClockKept = false;
    SetSleeping(false);
    WakePickup();
}

void Platform::WakePickup() const {
    if (engine::GameObject* carried = pickup.get()) {
        if (auto* coin = carried->GetComponent<Gameplay::CurrencyObject>()) {
            coin->WakeWithBar();
        }
    }
}

// Sleep is allowed only when no later step has work to do. Fireballs are left out, as are bars
// that are swinging, flashing or waiting to drop.
void Platform::MaybeSleep() {
    if (isFireball || swinging || flashing || dropWaiting || sleeping()) {
        return;
    }
    const engine::Rigidbody* body = rb.get();
    // At rest: a kinematic bar's step only zeroes velocities it cannot have.
    const bool atRest =
        destinationReached && (animating || !canMove) && (body == nullptr || body->isKinematic());
    if (atRest) {
        SetSleeping(true);
    }
}

void Platform::SetFrozen(bool freeze) {
    Wake();
    frozen = freeze;
}

void Platform::StartGame() {
    Wake();
    canMove = true;
    frozen = false;
}

// Clearing canMove makes the next SwingStep() freeze an ordinary bar where it is; a fireball
// ignores the flag and finishes its sweeps.
void Platform::GameOver() {
    Wake();
    gameOver = true;
    canMove = false;
}

void Platform::FixedUpdate() {
    if (animating || frozen || dropWaiting) {
        return;
    }
    if (!canMove) {
        ZeroVelocities();
        return;
    }
    // Scaled by timeMod: at 2, a step of 0.02 adds 0.04 to the clock.
    timer += engine::Time::deltaTime() * timeMod;
    // The delay counts from the start of the level, so time already gone is taken off: a delay of
    // 5 with a start time of 2 leaves 3.
    const float start = _platformValues.DelayAfterLevelStart - gameStartedTime;
    if (timer < start) {
        // Sleeping pays only when more than kSleepLead remains, and only if the spawner agrees to
        // keep the clock; otherwise the bar goes on counting by itself.
        if (start - timer > kSleepLead && !isFireball && !flashing && ChunksManager::instance &&
            ChunksManager::instance->SleepUntilStart(*this, start)) {
            startClockKept = true;
            SetSleeping(true);
        }
        return;
    }
    // Ends the start clock: later fixed steps return at the top, so the swing begins once until
    // Recycle() clears the flag.
    animating = true;
    if (ChunksManager::instance) {
        ChunksManager::instance->setCurrentPlatformDirection(
            static_cast<int>(_platformValues.Direction));
    }
    BeginSwing();
}

void Platform::BeginSwing() {
    ConstrainToSwing();
    swinging = true;
    swingTime = 0.0f;
    // The first step is taken right here, and remembering the frame stops Update() from stepping
    // the swing again in the same frame.
    swingStartFrame = engine::Time::frameCount();
    SwingStep(engine::Time::deltaTime());
}

void Platform::Update() {
    if (dropWaiting) {
        UpdateDropWait();
    }
    if (swinging && engine::Time::frameCount() != swingStartFrame) {
        SwingStep(engine::Time::deltaTime());
    }
    if (flashing) {
        StepFlash(engine::Time::deltaTime());
    }
    // Comes last, so that it judges the state left by this frame's drop, swing and flash.
    MaybeSleep();
}

void Platform::SwingStep(float frameTime) {
    const float travel = _platformValues.TimeToTravel;
    // A landing stops the bar where it is, even one in the last frame of the swing: the stop
    // has counted it already, so the end of the swing must neither turn it to rest nor count
    // it again.
    if (!canMove && !isFireball) {
        ZeroVelocities();
        FreezeAllMotion();
        swinging = false;
        return;
    }
    if (swingTime >= travel) {
        if (isFireball && !secondRound) {
            secondRound = true;
            swingTime = 0.0f;
        } else {
            FinishSwing();
            return;
        }
    }
    if (frozen && !isFireball) {
        return;
    }
    if (ChunksManager* spawner = ChunksManager::instance.get()) {
        // A new player's first bar stops short of the character and waits for its jump.
        const float hold = spawner->HoldTimeFor(*this);
        if (hold >= 0.0f && swingTime >= hold) {
            swingTime = hold;
            spawner->BeginHold(*this);
        }
    }
    const float f = Fraction(swingTime, travel);
    const float direction = _platformValues.Direction;
    if (secondRound) {
        TurnTo(-(kRestAngle - kStartAngle * f) * direction);
    } else {
        TurnTo((kStartAngle + kStartAngle * f) * direction);
    }
    swingTime += frameTime;
}

void Platform::FinishSwing() {
    swinging = false;
    // A fireball never comes to rest in the tower: it is switched off and not reported as placed.
    if (isFireball) {
        gameObject().SetActive(false);
        return;
    }
    ZeroVelocities();
    FreezeAllMotion();
    // The last step usually stops short of the full fraction, so the exact rest angle is set here.
    TurnTo(kRestAngle);
    destinationReached = true;
    canMove = false;
    if (ChunksManager::instance) {
        ChunksManager::instance->platformOnPlace(*this, true);
    }
}

void Platform::stop(bool grantScore) {
    Wake();
    ZeroVelocities();
    // A bar that finished its swing has told the spawner already; a landing on it must not
    // count it at rest a second time (the count sizes the tower's tilt and final bounds).
    if (ChunksManager::instance && !destinationReached) {
        ChunksManager::instance->platformOnPlace(*this, grantScore);
    }
    // A fireball keeps canMove, so being hit does not end its sweep.
    if (!isFireball) {
        canMove = false;
    }
    // Set only after the test above, which needs the old value.
    destinationReached = true;
}

// stop() reports the bar to the spawner before completionCheck() asks it whether the level is
// done. The bar is then aligned to targetX, with its height and depth kept.
void Platform::onPlayerJumped(bool grantScore) {
    stop(grantScore);
    completionCheck();
    engine::Transform& t = transform();
    const glm::vec3 position = t.localPosition();
    t.SetLocalPosition({targetX, position.y, position.z});
}

void Platform::completionCheck() {
    if (ChunksManager::instance && ChunksManager::instance->completionCheck(idx) &&
        GameManager::instance) {
        GameManager::instance->runCompleted();
    }
}

// Places the bar at rest at once, whatever its start clock or swing has reached, with the same end
// state as an ordinary finished swing.
void Platform::MoveToFinalPosition() {
    engine::Log::Info("MoveToFinalPosition! on instance:{}", gameObject().name());
    Wake();
    ZeroVelocities();
    FreezeAllMotion();
    TurnTo(kRestAngle);
    destinationReached = true;
    canMove = false;
    if (ChunksManager::instance) {
        ChunksManager::instance->platformOnPlace(*this, true);
    }
}

void Platform::Flash() {
    ChunksManager* spawner = ChunksManager::instance.get();
    const float duration = spawner != nullptr ? spawner->blockFlashDuration : 0.0f;
    if (duration <= 0.0f || !spawner->MayFlash(*this)) {
        return;
    }
    Wake();
    flashing = true;
    flashProgress = 0.0f;
}

void Platform::StepFlash(float frameTime) {
    const ChunksManager* spawner = ChunksManager::instance.get();
    // Checked again on each step, because the spawner may have gone or its duration changed since
    // the flash began.
    if (spawner == nullptr || spawner->blockFlashDuration <= 0.0f) {
        flashing = false;
        return;
    }
    // Progress is a fraction of the duration: 0.1 of a flash lasting 0.5 adds 0.2. The clamp below
    // makes the last step show the curve's value at exactly 1.
    flashProgress += frameTime / spawner->blockFlashDuration;
    const float level = spawner->blockFlashCurve.Evaluate(std::clamp(flashProgress, 0.0f, 1.0f));
    colorAdditive = glm::vec4(level);
    if (meshRenderer) {
        meshRenderer->material().SetColor("_ColorAdditive", colorAdditive);
    }
    if (flashProgress >= 1.0f) {
        flashing = false;
    }
}

void Platform::EndFlash() {
    if (!flashing) {
        return;
    }
    flashing = false;
    colorAdditive = glm::vec4(0.0f);
    if (meshRenderer) {
        meshRenderer->material().SetColor("_ColorAdditive", colorAdditive);
    }
}

float Platform::CurrentYaw() const {
    return transform().localEulerAngles().y;
}

// MoveRotation() works in world space, so the local yaw is combined with the parent's rotation
// first, parent on the left. Without a body the local rotation is set directly.
void Platform::TurnTo(float yawDegrees) {
    const glm::quat local = engine::EulerToQuaternion({0.0f, yawDegrees, 0.0f});
    if (engine::Rigidbody* body = rb.get()) {
        const engine::Transform* parent = transform().parent();
        body->MoveRotation(parent != nullptr ? parent->rotation() * local : local);
        return;
    }
    transform().SetLocalRotation(local);
}

void Platform::ZeroVelocities() {
    if (engine::Rigidbody* body = rb.get()) {
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
}

// Leaves the yaw free for the swing, and movement along X and Z; height and tilt are locked.
void Platform::ConstrainToSwing() {
    if (engine::Rigidbody* body = rb.get()) {
        body->SetConstraints(engine::RigidbodyConstraints::FreezePositionY |
                             engine::RigidbodyConstraints::FreezeRotationX |
                             engine::RigidbodyConstraints::FreezeRotationZ);
    }
}

// Stays in force until Recycle() lifts it or another swing sets its own constraints.
void Platform::FreezeAllMotion() {
    if (engine::Rigidbody* body = rb.get()) {
        body->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    }
}

void Platform::SetCollisions(bool on) {
    if (engine::Rigidbody* body = rb.get()) {
        body->SetDetectCollisions(on);
    }
}

}  // namespace Kestrow::Pelloran::Level
