#include "game/gameplay/Player.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "framework/events/GameEventManager.h"
#include "framework/events/GameEventNames.h"
#include "framework/events/NotifyEvent.h"
#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/CharacterAnimator.h"
#include "game/gameplay/DesignerField.h"
#include "game/gameplay/EffectPool.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/PerfectJumpParticles.h"
#include "game/gameplay/RunScore.h"
#include "game/gameplay/WorldLabel.h"
#include "game/haptics/VibrationManager.h"
#include "game/level/ChunksManager.h"
#include "game/level/LevelingManager.h"
#include "game/level/Platform.h"
#include "game/themes/ThemeBuilder.h"
#include "platform/audio/Audio.h"
#include "platform/engine/DesignerAsset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/RigidbodyConstraints.h"
#include "platform/engine/time/Time.h"

namespace Kestrow::Pelloran::Gameplay {

namespace {

namespace Names = Framework::Events::EventNames;
using Framework::Events::EventSubscription;
using Framework::Events::GameEventArgs;
using Framework::Events::GameEventManager;
using Framework::Events::NotifyEvent;

// The first jump step marks the jump as rising even before the curve advances.
constexpr float kJumpStartTimer = 0.01f;
// A contact in the first half of the jump is the bar hitting a rising character.
constexpr float kRisingShare = 0.5f;
// A landing needs the character's centre this far above the bar's centre (world units): the
// bar's half thickness plus most of the character's half height.
constexpr float kLandingClearance = 0.85f;
// The fever spin ends a little before the jump so the character lands facing forward.
constexpr float kFeverSpinShare = 0.9f;
constexpr float kFullTurnDegrees = 360.0f;
constexpr glm::vec3 kTowardsCameraAxis{0.0f, 0.0f, 1.0f};
// The weak push of a death without the platform's force, along +z at the contact.
constexpr float kWeakDeathPush = 300.0f;
// Eyes rest this far (local x) from their centre per unit of look direction.
constexpr float kEyeShift = -0.06f;
constexpr float kEyesAheadDelay = 0.2f;    // seconds after a run start
constexpr float kReviveEyesDelay = 0.01f;  // seconds after an accepted revive
constexpr float kTwoHalves = 2.0f;
// The perfect-landing burst and its "+N" stand this far above the bar (metres) and this far
// in front of the character, towards the camera.
constexpr float kEffectLift = 0.5f;
constexpr float kEffectTowardsCamera = -0.65f;
// The "+N" stands this far (metres) over the top of the character's body, clear of the ears
// and crests the roster wears, so it rises above the head and never covers the face.
constexpr float kBonusOverHead = 0.4f;

void PlaySound(std::string_view name) {
    audio::Audio::Play(name);
}

std::string ThemeSound(std::string_view themeName) {
    return Themes::ThemeBuilder::ThemeString(themeName);
}

using Vibration = Haptics::VibrationManager::VibrationType;

void Vibrate(Vibration type) {
    Haptics::VibrationManager::VibrateIfPresent(type);
}

void SetLabelText(engine::GameObject& effect, std::string_view text) {
    if (WorldLabel* label = effect.GetComponentInChildren<WorldLabel>(true)) {
        label->SetText(text);
    }
}

void PlayStage(engine::GameObject& effect, int stage) {
    if (PerfectJumpParticles* particles = effect.GetComponentInChildren<PerfectJumpParticles>()) {
        particles->PlayParticles(stage);
    }
}

}  // namespace

void Player::OnEnable() {
    Instance = this;
    rb = gameObject().GetComponent<engine::Rigidbody>();
    c = gameObject().GetComponent<engine::Collider>();
    eyesPositions.clear();
    // A missing eye still gets an entry, so eyesPositions[i] always belongs to eyes[i]; handleEyes
    // measures its shifts from these resting values.
    for (const engine::Ref<engine::GameObject>& eye : eyes) {
        eyesPositions.push_back(eye ? eye->transform().localPosition().x : 0.0f);
    }
    Platforms.clear();
    // Room for a long streak, so that adding bars in play need not reallocate: three stages give 3
    // * 8 + 64 = 88 entries.
    Platforms.reserve(PerfectJumpSequences.size() * 8U + 64U);
}

void Player::Start() {
    reviveAccepted_ = EventSubscription::Subscribe(
        Names::OnReviveAccepted, NotifyEvent::Bind<&Player::ReviveSuccesful>(*this));
    reviveUnsuccessful_ = EventSubscription::Subscribe(
        Names::OnReviveUnsuccessful, NotifyEvent::Bind<&Player::ReviveUnsuccesful>(*this));
    // A refusal and an unsuccessful revive share one handler. It acts only while
    // waitingBeforeRevive is set, so receiving both events ends the run once.
    reviveRefused_ = EventSubscription::Subscribe(
        Names::OnReviveRefused, NotifyEvent::Bind<&Player::ReviveUnsuccesful>(*this));
    startPosition = transform().position();
    startRotation = transform().rotation();
    MakePooledEffects();
}

void Player::OnDestroy() {
    Instance.ResetIf(this);
}

void Player::LoadDesignerValues(std::string_view assetPath) {
    // The ranges the character can play. A value outside is logged and its default kept, like
    // a value of the wrong kind.
    // Seconds of the jump, which divides its progress: shorter than 0.1 s is over before a
    // bar could pass beneath, longer than 5 s and every bar arrives mid-air.
    constexpr engine::Range<float> kJumpTime{0.1f, 5.0f};
    // Units up: below 1 (one level) the feet never clear the next bar; past 10 the character
    // leaves the view.
    constexpr engine::Range<float> kJumpHeight{1.0f, 10.0f};
    // Seconds a tap in the air waits for the landing: 0 keeps none, past 2 s it is no longer
    // the tap that was meant.
    constexpr engine::Range<float> kQueueTime{0.0f, 2.0f};
    // Newtons of the knock-off: 0 lets the bar only nudge; far above, the body leaves the world.
    constexpr engine::Range<float> kKnockForce{0.0f, 100000.0f};
    // Seconds the eyes take to turn: 0 turns them at once.
    constexpr engine::Range<float> kEyeTime{0.0f, 10.0f};
    // Real seconds of the hit-stop: past half a second the game reads as stuck.
    constexpr engine::Range<float> kHitStop{0.0f, 0.5f};
    // Metres per second of the knock-off as seen: past 20 the model leaves the view.
    constexpr engine::Range<float> kLift{0.0f, 20.0f};
    // Degrees per second of the tumble: past 2000 it blurs into a disc.
    constexpr engine::Range<float> kSpin{0.0f, 2000.0f};
    // Perfect landings counted (to vibrate, or to finish a perfect stage): at least one.
    constexpr engine::Range<int> kStreak{1, 1000};
    // Points a perfect landing adds: 0 is a stage that only counts.
    constexpr engine::Range<int> kStageScore{0, 1000};
    // The jump curve's height as a share of jumpDelta: below -1 the character sinks through
    // the bar it stands on, above 2 it leaves the view (and a steep tangent flings it away).
    constexpr engine::Range<float> kJumpShare{-1.0f, 2.0f};
    try {
        const engine::DesignerAsset asset = engine::DesignerAsset::Load(assetPath);
        ReadDesignerField(asset, "jumpTransitionTime", jumpTransitionTime, kJumpTime);
        ReadDesignerField(asset, "jumpDelta", jumpDelta, kJumpHeight);
        ReadDesignerField(asset, "jumpQueueTimeout", jumpQueueTimeout, kQueueTime);
        ReadDesignerField(asset, "collisionForce", collisionForce, kKnockForce);
        ReadDesignerField(asset, "hitStopTime", hitStopTime, kHitStop);
        ReadDesignerField(asset, "deathKnockSpeed", deathKnockSpeed, kLift);
        ReadDesignerField(asset, "deathLift", deathLift, kLift);
        ReadDesignerField(asset, "deathSpin", deathSpin, kSpin);
        ReadDesignerField(asset, "eyeTransitionTime", eyeTransitionTime, kEyeTime);
        ReadDesignerField(asset, "perfectJumpStreakToVibrate", perfectJumpStreakToVibrate, kStreak);
        ReadDesignerField(asset, "jumpAnimationCurve", jumpAnimationCurve, kJumpShare);
        if (asset.Has("PerfectJumpSequences")) {
            std::vector<PerfectJumpSequence> stages;
            for (const engine::DesignerAsset& stage : asset.Objects("PerfectJumpSequences")) {
                stages.push_back({stage.GetInRange("JumpCount", kStreak),
                                  stage.GetInRange("Score", kStageScore),
                                  {},
                                  {}});
            }
            if (!stages.empty()) {
                PerfectJumpSequences = std::move(stages);
            }
        }
    } catch (const engine::AssetError& error) {
        engine::Log::Warning("Player values keep their defaults: {}", error.what());
    }
    EnsurePerfectStage();
}

void Player::EnsurePerfectStage() {
    if (PerfectJumpSequences.empty()) {
        engine::Log::Warning("Player has no perfect stages; one stage of score 1 is used");
        PerfectJumpSequences.push_back({1, 1, {}, {}});
    }
}

void Player::StartGame() {
    EndTumble();
    jumpCount = 0;
    perfectJumpCount = 0;
    currencyCount = 0;
    PerfectJumpCounter = 0;
    PerfectJumpActiveSequence = 0;
    PerfectJumpTotal = 0;
    audio::Audio::ResetPitch("Perfect");
    canUpdate = true;
    if (rb) {
        rb->SetIsKinematic(false);
        ZeroVelocities();
    }
    cameraFollow = CameraFollow::instance;
    Invoke("EyesAhead", kEyesAheadDelay, [this] { handleEyes(0, false); });
    if (GameManager::instance) {
        perfectLenience = GameManager::instance->PerfectJumpPrecision;
    }
    for (engine::Ref<engine::GameObject>& effect : activeEffects) {
        if (effect) {
            engine::Destroy(*effect);
        }
    }
    activeEffects.clear();
}

// A character without looks (a bare body in a test) has no animator and plays nothing.
void Player::ResetAnimation() {
    if (CharacterAnimator* animator =
            gameObject().GetComponentInChildren<CharacterAnimator>(true)) {
        animator->Play(CharacterAnimator::State::Idle);
    }
}

void Player::RunFinished() {
    if (CharacterAnimator* animator =
            gameObject().GetComponentInChildren<CharacterAnimator>(true)) {
        animator->Play(CharacterAnimator::State::Celebration);
    }
}

void Player::DisablePlayer() {
    canUpdate = false;
    Platforms.clear();
}

// Does not check iCanJump itself: callers ask canJump() or have just seen a contact. The flag then
// stays false until a contact sets it again.
void Player::Jump() {
    if (waitingBeforeRevive) {
        return;
    }
    iCanJump = false;
    StopJumpSequence();
    StartJumpSequence(1.0f);
    PlaySound("CharacterJump");
    PlaySound("Jump");
    ++jumpCount;
    GameEventManager::Instance().Notify(Names::OnJump, GameEventArgs{1});
}

// Remembers a tap made in the air. A contact within jumpQueueTimeout (0.2 s by default) turns it
// into a jump, in OnCollisionEnter or in Update; after that the callback drops it.
void Player::runTimer() {
    immediateJump = true;
    engine::Log::Info("jump while in air");
    Invoke("CancelImmediateJump", jumpQueueTimeout, [this] {
        immediateJump = false;
        engine::Log::Info("cancel jump immediate");
    });
}

void Player::StartJumpSequence(float speed) {
    jumpTimer = kJumpStartTimer;
    if (enableFeverMode) {
        spin_ = SpinState{true, 0.0f, jumpTransitionTime * kFeverSpinShare,
                          SpinTarget().localRotation()};
    }
    jump_ = JumpState{};
    jump_.phase = JumpPhase::Curve;
    jump_.speed = speed;
    jump_.start = transform().position();
    jump_.top = jump_.start.y + jumpDelta;
    StepJumpCurve();
}

void Player::StopJumpSequence() {
    jump_.phase = JumpPhase::None;
}

// Sets the height straight from the curve, so no gravity or impulse shapes the jump. Base 2.0 and
// top 3.3 at curve value 0.5 give y = 2.0 + 1.3 * 0.5 = 2.65. The timer advances after the
// placement, so the first step evaluates the curve at 0.
void Player::StepJumpCurve() {
    // The curve has run out: the body is put exactly at its starting height, whatever the curve's
    // last value was, and waits there for a contact. This test also keeps a transition time of
    // zero from reaching the division below.
    if (jump_.timer >= jumpTransitionTime) {
        PlaceBody({jump_.start.x, jump_.start.y, jump_.start.z});
        jump_.phase = JumpPhase::WaitingToLand;
        return;
    }
    const float share = std::clamp(jump_.timer / jumpTransitionTime, 0.0f, 1.0f);
    const float curve = jumpAnimationCurve.Evaluate(share);
    PlaceBody({jump_.start.x, jump_.start.y + (jump_.top - jump_.start.y) * curve, jump_.start.z});
    jump_.timer += engine::Time::fixedDeltaTime() * jump_.speed;
    jumpTimer = jump_.timer;
}

void Player::FixedUpdate() {
    if (jump_.phase == JumpPhase::Curve) {
        StepJumpCurve();
    }
}

void Player::Update() {
    // Ends a jump whose contact set iCanJump without stopping the sequence, as the ground branch
    // and the canUpdate check in OnCollisionEnter do. Landings on a bar have already set the phase
    // to None.
    if (jump_.phase == JumpPhase::WaitingToLand && iCanJump) {
        jump_.phase = JumpPhase::None;
        ZeroVelocities();
        if (immediateJump) {
            immediateJump = false;
            Jump();
        }
    }
    if (spin_.running) {
        AdvanceSpin(engine::Time::deltaTime());
    }
    if (eyesMove_.running) {
        // Unscaled time keeps the eyes moving at their normal pace when game time is slowed or
        // stopped.
        AdvanceEyes(engine::Time::unscaledDeltaTime());
    }
}

void Player::AdvanceSpin(float dt) {
    engine::Transform& turned = SpinTarget();
    if (spin_.elapsed >= spin_.duration || jumpTimer <= 0.0f) {
        spin_.running = false;
        turned.SetLocalRotation(spin_.restore);
        return;
    }
    spin_.elapsed += dt;
    // Set from the elapsed share rather than stepped, so the turn cannot drift off a whole
    // one; clockwise as the player sees it.
    const float degrees = -kFullTurnDegrees * std::min(spin_.elapsed / spin_.duration, 1.0f);
    turned.SetLocalRotation(spin_.restore *
                            glm::angleAxis(glm::radians(degrees), kTowardsCameraAxis));
}

engine::Transform& Player::SpinTarget() const {
    engine::GameObject* pivot = spinPivot.get();
    return pivot != nullptr ? pivot->transform() : transform();
}

// Moves both the body and the transform, so code that reads transform().position() right
// afterwards sees the new place. Clearing the velocities stops physics from adding its own motion
// to the curve.
void Player::PlaceBody(glm::vec3 position) {
    if (rb) {
        rb->MovePosition(position);
        ZeroVelocities();
    }
    transform().SetPosition(position);
}

void Player::ZeroVelocities() {
    if (rb) {
        rb->SetVelocity(glm::vec3(0.0f));
        rb->SetAngularVelocity(glm::vec3(0.0f));
    }
}

// Leaves only vertical movement free. Death lifts these limits so the body can tumble, and a
// revive has to put them back.
void Player::ConstrainBody() {
    if (rb) {
        rb->SetConstraints(engine::RigidbodyConstraints::FreezePositionX |
                           engine::RigidbodyConstraints::FreezePositionZ |
                           engine::RigidbodyConstraints::FreezeRotation);
    }
}

void Player::OnCollisionEnter(const engine::Collision& collision) {
    if (!canUpdate) {
        iCanJump = true;
        return;
    }
    const bool rising = jumpTimer > 0.0f && jumpTimer <= jumpTransitionTime * kRisingShare;
    engine::Log::Info("Landed with jumpTimer at {} / {}", jumpTimer, jumpTransitionTime);
    engine::GameObject* touched = collision.gameObject.get();
    Level::Platform* platform =
        touched != nullptr ? touched->GetComponentInParent<Level::Platform>() : nullptr;
    const bool fireball = platform != nullptr && platform->isFireball;

    const bool ground = collision.root && collision.root->gameObject().name().find("Environment") !=
                                              std::string::npos;
    if (ground) {
        PlaySound("CharacterLand");
        jumpTimer = 0.0f;
        iCanJump = true;
        ZeroVelocities();
    } else if (platform != nullptr) {
        const bool failed =
            transform().position().y <= platform->transform().position().y + kLandingClearance ||
            rising || fireball;
        StopJumpSequence();
        if (failed) {
            onCollisionFailure(&collision, false);
        } else {
            onCollisionSuccess(&collision, nullptr);
        }
        iCanJump = true;
        if (failed) {
            return;
        }
    } else {
        return;
    }
    if (immediateJump) {
        immediateJump = false;
        Jump();
    }
}

// Settles the character on a bar, found from the contact unless the caller names one. A null
// contact means a placement without a real landing: it is never perfect, the camera does not climb
// and no landing sound plays. While waitingAfterRevive is set the call does nothing.
void Player::onCollisionSuccess(const engine::Collision* contact, Level::Platform* platform) {
    if (waitingAfterRevive) {
        return;
    }
    if (platform == nullptr && contact != nullptr && contact->gameObject) {
        platform = contact->gameObject->GetComponentInParent<Level::Platform>();
    }
    if (platform == nullptr) {
        return;
    }
    // Where the bar stands across the tower (its x), kept so that a push from the landing
    // cannot shift it; its swing angle is the bar's own business.
    platform->targetX = platform->transform().localPosition().x;
    GameManager* manager = GameManager::instance.get();
    // Without a manager the landing is treated as one in a running Standard game.
    const GameMode mode = manager != nullptr ? manager->gameMode : GameMode::Standard;
    const bool running = manager == nullptr || manager->gameStarted;
    if (mode == GameMode::Standard || (mode == GameMode::PerfectJumps && running)) {
        perfectJump = contact != nullptr && HandlePerfectJump(*platform);
        // In this mode a missed landing is a death. withoutForce is true because the bar did not
        // strike the character, so Death gives only the weak push.
        if (mode == GameMode::PerfectJumps && !perfectJump) {
            onCollisionFailure(contact, true);
            return;
        }
    }
    ZeroVelocities();
    jumpTimer = 0.0f;
    if (manager != nullptr && manager->stopOnCollision) {
        platform->onPlayerJumped(contact != nullptr);
        HandleJumpVibration();
    }
    Level::ChunksManager* chunks = Level::ChunksManager::instance.get();
    const bool last = chunks != nullptr && chunks->isLastPlatform(platform->idx);
    // The last bar has no next one to look at; -1 brings the eyes back to their resting place.
    handleEyes(last ? -1 : platform->idx, false);
    if (contact != nullptr) {
        if (CameraFollow* camera = CameraFollow::instance.get()) {
            camera->goUp();
        }
        PlaySound("CharacterLand");
    }
}

void Player::ResetStreak() {
    PerfectJumpCounter = 0;
    PerfectJumpActiveSequence = 0;
    PerfectJumpTotal = 0;
    audio::Audio::ResetPitch("Perfect");
}

bool Player::HandlePerfectJump(Level::Platform& platform) {
    if (!Platforms.empty() && Platforms.back() == &platform) {
        return false;
    }
    EnsurePerfectStage();
    const float angle = platform.transform().localEulerAngles().y;
    bool result = false;
    bool perfect = false;
    if (PerfectJumpActiveSequence == 0 && PerfectJumpCounter == 0) {
        result = true;
    } else if (std::abs(angle - PerfectLastJumpX) < perfectLenience) {
        result = true;
        perfect = true;
    } else {
        ResetStreak();
        Platforms.clear();
    }
    const auto stage = static_cast<std::size_t>(PerfectJumpActiveSequence);
    PerfectLastJumpX = angle;
    ++PerfectJumpCounter;
    ++PerfectJumpTotal;
    const int lastStage = static_cast<int>(PerfectJumpSequences.size()) - 1;
    const PerfectJumpSequence& s = PerfectJumpSequences[stage];
    if (PerfectJumpCounter > s.JumpCount ||
        (PerfectJumpCounter == s.JumpCount && PerfectJumpActiveSequence > 0)) {
        if (PerfectJumpActiveSequence < lastStage) {
            ++PerfectJumpActiveSequence;
        }
        PerfectJumpCounter = 0;
    }
    if (s.Score == PerfectJumpSequences.back().Score && !enableFeverMode) {
        EnableFeverMode();
    }
    Platforms.emplace_back(&platform);
    if (perfect) {
        if (PerfectJumpTotal == 6) {
            PlaySound(ThemeSound("theme{X}Cheer"));
        }
        // The progression's bonus is paid as the label shows it: what the player reads over
        // the character is what the score gains.
        const Level::LevelingManager* leveling = Level::LevelingManager::Instance.get();
        const int bonus = s.Score + (leveling != nullptr ? leveling->PerfectJumpScore() : 0);
        RunScore::AddPerfectBonus(bonus);
        if (s.newAnimation) {
            ShowPerfectEffects(*s.newAnimation, platform, static_cast<int>(stage), bonus);
        }
        ++perfectJumpCount;
        GameEventManager::Instance().Notify(Names::OnPerfectJump, GameEventArgs{1});
        PlaySound("Perfect");
        // The bar just landed on flashes, never the whole streak: a column of white late in a
        // run would flood the screen.
        if (!Platforms.empty() && Platforms.back()) {
            Platforms.back()->Flash();
        }
    }
    if (!result && enableFeverMode) {
        DisableFeverMode();
    }
    return result;
}

// The strength follows the number of perfect landings, which is the total less the first. With the
// default threshold of 11, totals 2 to 11 give Medium and 12 upwards Heavy; a first or missed
// landing gives Light. Depends on perfectJump, so it has to run after HandlePerfectJump.
void Player::HandleJumpVibration() const {
    const GameManager* manager = GameManager::instance.get();
    if (manager != nullptr && !manager->gameStarted) {
        return;
    }
    const int streak = PerfectJumpTotal - 1;
    if (!perfectJump || streak <= 0) {
        Vibrate(Vibration::Light);
    } else if (streak < perfectJumpStreakToVibrate) {
        Vibrate(Vibration::Medium);
    } else {
        Vibrate(Vibration::Heavy);
    }
}

void Player::MakePooledEffects() {
    if (!PerfectJumpSequences.empty() && PerfectJumpSequences.front().newAnimation) {
        PlayStage(EffectPool::ShowSingle(poolInstance, *PerfectJumpSequences.front().newAnimation,
                                         EffectPool::kParked, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)),
                  0);
    }
    if (PerfectJumpBonusText) {
        // The texts are shown in turn, so one call would prepare only one of them.
        for (int copy = 0; copy < 2; ++copy) {
            SetLabelText(
                EffectPool::ShowAlternating(bonusTextPool, *PerfectJumpBonusText,
                                            EffectPool::kParked, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)),
                "+0");
        }
    }
}

void Player::ShowPerfectEffects(const engine::SceneTemplate& effect,
                                const Level::Platform& platform, int stage, int score) {
    const glm::vec3 at{0.0f, platform.transform().position().y + kEffectLift,
                       transform().position().z + kEffectTowardsCamera};
    const glm::quat upright(1.0f, 0.0f, 0.0f, 0.0f);
    PlayStage(EffectPool::ShowSingle(poolInstance, effect, at, upright), stage);
    const GameManager* manager = GameManager::instance.get();
    if ((manager != nullptr && manager->gameMode == GameMode::PerfectJumps) ||
        !PerfectJumpBonusText) {
        return;
    }
    bonusText_.assign(1, '+');
    bonusText_ += std::to_string(score);
    const float headTop = c ? c->bounds().max().y : transform().position().y;
    const glm::vec3 overHead{at.x, headTop + kBonusOverHead, at.z};
    SetLabelText(
        EffectPool::ShowAlternating(bonusTextPool, *PerfectJumpBonusText, overHead, upright),
        bonusText_);
}

void Player::EnableFeverMode() {
    // An effect left from an earlier fever goes first, so two never hang on the character at once.
    if (feverModeObject) {
        engine::Destroy(*feverModeObject);
    }
    feverModeObject.Reset();
    if (FeverModeEffect) {
        engine::GameObject& effect = engine::Instantiate(*FeverModeEffect, &gameObject());
        effect.transform().SetLocalPosition(glm::vec3(0.0f));
        feverModeObject = &effect;
    }
    // Set even when there is no effect to show, since the spin in StartJumpSequence depends on
    // this flag alone.
    enableFeverMode = true;
}

void Player::DisableFeverMode() {
    enableFeverMode = false;
    if (feverModeObject) {
        engine::Destroy(*feverModeObject);
    }
    feverModeObject.Reset();
}

// Records what killed the character, then chooses between a final death and a revive offer. The
// offer is made once, and only in an endless game; a missing manager counts as endless. Contacts
// during the wait after a revive are ignored.
void Player::onCollisionFailure(const engine::Collision* contact, bool withoutForce) {
    if (waitingAfterRevive) {
        return;
    }
    disableForce = withoutForce;
    // Cleared first, so a death without a contact does not leave a revive using the object of an
    // earlier one.
    deathObject_.Reset();
    deathPlatform_.Reset();
    deathPoint_ = transform().position();
    if (contact != nullptr) {
        deathObject_ = contact->gameObject;
        deathPoint_ = contact->point;
        if (contact->gameObject) {
            deathPlatform_ = contact->gameObject->GetComponentInParent<Level::Platform>();
        }
    }
    GameManager* manager = GameManager::instance.get();
    const bool preset = manager != nullptr && !manager->isEndless();
    if (reviveUsed || preset) {
        Death(true, contact);
        return;
    }
    canUpdate = false;
    // Blocks Jump until a revive event arrives, and lets ReviveUnsuccesful know that an offer is
    // open.
    waitingBeforeRevive = true;
    if (manager != nullptr) {
        manager->SetFrozen(true);
    }
    Death(false, contact);
}

void Player::Death(bool reset, const engine::Collision* contact) {
    engine::Log::Info("CONTACT");
    canUpdate = false;
    // Before the run's end asks for the pull-out, so the pull-out waits for the fall.
    if (CameraFollow* camera = CameraFollow::instance.get()) {
        camera->WatchDeath();
    }
    if (reset) {
        if (Level::LevelingManager* leveling = Level::LevelingManager::Instance.get()) {
            leveling->SetStillAlive(false);
        }
        if (GameManager::instance) {
            GameManager::instance->GameOver(false);
        }
    } else {
        Vibrate(Vibration::Heavy);
        if (CameraFollow* camera = CameraFollow::instance.get()) {
            Level::ChunksManager* chunks = Level::ChunksManager::instance.get();
            camera->moveOutRevive(
                chunks != nullptr ? chunks->calculateContainerBoundsEndless() : engine::Bounds{},
                0.0f);
        } else {
            GameEventManager::Instance().Notify(Names::OnReviveRequestEvent);
        }
    }
    if (rb) {
        rb->SetConstraints(engine::RigidbodyConstraints::None);
        rb->SetUseGravity(true);
        if (deathPlatform_ && !disableForce) {
            const float direction = deathPlatform_->GetDirection();
            rb->AddForceAtPosition(glm::vec3(-1.0f, 0.0f, 0.0f) * collisionForce * direction,
                                   deathPoint_);
        } else if (contact != nullptr) {
            rb->AddForceAtPosition(glm::vec3(0.0f, 0.0f, 1.0f) * kWeakDeathPush, deathPoint_);
        }
    }
    StartTumble();
    ResetStreak();
    DisableFeverMode();
    if (reset) {
        Platforms.clear();
    }
    PlaySound("CharacterDeath");
    PlaySound(ThemeSound("theme{X}Death"));
}

engine::GameObject* Player::ModelRoot() const {
    // The model is what the eyes sit on; a character without eyes shows its first part.
    if (!eyes.empty() && eyes.front()) {
        if (engine::Transform* socketParent = eyes.front()->transform().parent()) {
            if (socketParent != &transform()) {
                return &socketParent->gameObject();
            }
        }
    }
    return transform().childCount() > 0 ? &transform().GetChild(0)->gameObject() : nullptr;
}

void Player::StartTumble() {
    engine::GameObject* model = ModelRoot();
    if (model == nullptr || tumble_.running) {
        return;
    }
    // The model flies off the bar's way, or to the right for a hit from above or from nothing.
    float away = 1.0f;
    if (deathPlatform_ && !disableForce) {
        away = deathPlatform_->GetDirection() > 0.0f ? -1.0f : 1.0f;
    }
    tumble_ = TumbleState{};
    tumble_.running = true;
    tumble_.model = model;
    tumble_.localPosition = model->transform().localPosition();
    tumble_.localRotation = model->transform().localRotation();
    tumble_.position = model->transform().position();
    tumble_.rotation = model->transform().rotation();
    tumble_.velocity = glm::vec3(away * deathKnockSpeed, deathLift, 0.0f);
    tumble_.spin = -away * deathSpin;
    tumble_.hold = hitStopTime;
}

void Player::AdvanceTumble(float dt) {
    engine::GameObject* model = tumble_.model.get();
    if (model == nullptr) {
        tumble_.running = false;
        return;
    }
    tumble_.velocity += engine::Physics::gravity() * dt;
    tumble_.position += tumble_.velocity * dt;
    tumble_.angle += tumble_.spin * dt;
    model->transform().SetPosition(tumble_.position);
    model->transform().SetRotation(
        glm::angleAxis(glm::radians(tumble_.angle), glm::vec3(0.0f, 0.0f, 1.0f)) *
        tumble_.rotation);
}

void Player::EndTumble() {
    if (!tumble_.running) {
        return;
    }
    if (engine::GameObject* model = tumble_.model.get()) {
        model->transform().SetLocalPosition(tumble_.localPosition);
        model->transform().SetLocalRotation(tumble_.localRotation);
    }
    tumble_ = TumbleState{};
}

glm::vec3 Player::VisiblePosition() const {
    return tumble_.running ? tumble_.position : transform().position();
}

void Player::LateUpdate() {
    // After every Update, so the squash and whatever else poses the model this frame yield to
    // the tumble.
    if (!tumble_.running) {
        return;
    }
    // The hit-stop is the model's alone, in real time: the game clock runs on, so a death
    // moves nothing the later runs depend on (the physics steps keep their rhythm).
    if (tumble_.hold > 0.0f) {
        tumble_.hold -= engine::Time::unscaledDeltaTime();
        if (engine::GameObject* model = tumble_.model.get()) {
            model->transform().SetPosition(tumble_.position);
            model->transform().SetRotation(tumble_.rotation);
        }
        return;
    }
    AdvanceTumble(engine::Time::deltaTime());
}

void Player::ReviveSuccesful(const void* /*sender*/, const GameEventArgs& /*args*/) {
    reviveUsed = true;
    canUpdate = true;
    ResetStreak();
    DisableFeverMode();
    if (CameraFollow* camera = CameraFollow::instance.get()) {
        camera->ResetCameraRevive();
    }
    EndTumble();
    ConstrainBody();
    if (rb) {
        rb->SetUseGravity(false);
    }
    PlaceBody(startPosition);
    transform().SetRotation(startRotation);
    if (deathObject_) {
        if (const engine::Collider* killer = deathObject_->GetComponent<engine::Collider>()) {
            const glm::vec3 here = transform().position();
            const float halfHeight = killer->bounds().extents.y;
            PlaceBody(
                {here.x, deathObject_->transform().position().y + kTwoHalves * halfHeight, here.z});
        }
    }
    if (deathPlatform_) {
        deathPlatform_->MoveToFinalPosition();
    }
    waitingAfterRevive = true;
    waitingBeforeRevive = false;
    const int idx = deathPlatform_ ? deathPlatform_->idx : 0;
    Invoke("ReviveEyes", kReviveEyesDelay, [this, idx] { handleEyes(idx, false); });
    const float wait =
        GameManager::instance
            ? (ShouldShowCountDown() ? GameManager::instance->reviveResetTime
                                     : GameManager::instance->levelCompleteReviveTime)
            : 0.0f;
    Invoke("ReviveAfterDelay", wait, [this] { ReviveAfterDelay(); });
}

void Player::ReviveAfterDelay() {
    waitingAfterRevive = false;
    handleEyes(deathPlatform_ ? deathPlatform_->idx : 0, false);
    Platforms.clear();
    if (GameManager::instance) {
        GameManager::instance->SetFrozen(false);
    }
    // The bar the character was put back on counts as landed: in a level it may be the
    // level's last, and the level must still end there.
    const Level::LevelingManager* leveling = Level::LevelingManager::Instance.get();
    if (leveling != nullptr && leveling->IsLevelingActive() && deathPlatform_) {
        onCollisionSuccess(nullptr, deathPlatform_.get());
    }
}

void Player::ReviveUnsuccesful(const void* /*sender*/, const GameEventArgs& /*args*/) {
    if (!waitingBeforeRevive) {
        return;
    }
    waitingBeforeRevive = false;
    if (Level::LevelingManager* leveling = Level::LevelingManager::Instance.get()) {
        leveling->SetStillAlive(false);
    }
    Platforms.clear();
    if (GameManager::instance) {
        GameManager::instance->GameOver(true);
    }
}

bool Player::ShouldShowCountDown() const {
    const Level::LevelingManager* leveling = Level::LevelingManager::Instance.get();
    if (leveling == nullptr || !leveling->IsLevelingActive()) {
        return true;
    }
    // Put back on a level's last bar, the character does not wait out a count-down: the
    // level ends at once.
    return deathPlatform_ && deathPlatform_->idx < leveling->GetAmountOfStacks();
}

// Starts a move of the eyes towards the side given by bar idx, or to the middle for -1 or without
// a ChunksManager. An eye resting at x 0.10 with direction 1 goes to 0.10 - 0.06 = 0.04.
void Player::handleEyes(int idx, bool reverse) {
    int d = 0;
    if (idx != -1) {
        if (Level::ChunksManager* chunks = Level::ChunksManager::instance.get()) {
            d = chunks->recursiveGetPlatformDirection(idx);
        }
    }
    lookDirection = reverse ? -d : d;
    eyesMove_ = EyeState{};
    // EyeState holds two values, so further eyes are left alone, as are eyes without a recorded
    // resting place.
    const std::size_t moved = std::min<std::size_t>({eyes.size(), eyesPositions.size(), 2U});
    for (std::size_t i = 0; i < moved; ++i) {
        if (eyes[i]) {
            // Starting from where the eye is now lets a new move take over an unfinished one
            // without a jump.
            eyesMove_.from[i] = eyes[i]->transform().localPosition().x;
            eyesMove_.to[i] = eyesPositions[i] + static_cast<float>(lookDirection) * kEyeShift;
            eyesMove_.running = true;
        }
    }
}

void Player::AdvanceEyes(float unscaledDt) {
    eyesMove_.elapsed += unscaledDt;
    // A transition time of zero or less finishes at once instead of dividing by it.
    const float share = eyeTransitionTime > 0.0f
                            ? std::clamp(eyesMove_.elapsed / eyeTransitionTime, 0.0f, 1.0f)
                            : 1.0f;
    const float e = eyeAnimationCurve.Evaluate(share);
    const std::size_t moved = std::min<std::size_t>({eyes.size(), eyesPositions.size(), 2U});
    for (std::size_t i = 0; i < moved; ++i) {
        if (engine::GameObject* eye = eyes[i].get()) {
            // Only x is replaced, so the eye keeps its own height and depth. From 0.10 to 0.04 at
            // curve value 0.5 gives 0.07.
            glm::vec3 local = eye->transform().localPosition();
            local.x = eyesMove_.from[i] + (eyesMove_.to[i] - eyesMove_.from[i]) * e;
            eye->transform().SetLocalPosition(local);
        }
    }
    if (share >= 1.0f) {
        eyesMove_.running = false;
    }
}

}  // namespace Kestrow::Pelloran::Gameplay
