#include "game/gameplay/CameraFollow.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "framework/events/GameEventManager.h"
#include "framework/events/GameEventNames.h"
#include "game/gameplay/DesignerField.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/level/BarGeometry.h"
#include "game/level/ChunksManager.h"
#include "platform/engine/DesignerAsset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/math/EulerAngles.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/RenderWorld.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/time/Time.h"
#include "platform/tween/TweenAnimation.h"

namespace Kestrow::Pelloran::Gameplay {

namespace {

// Vertical reach of the step up's arc: the camera rides a circle of this radius (world units)
// around the character as it tilts down.
constexpr float kStepUpArcRadius = 12.0f;

// glm's constructor takes w first, so this is the identity rotation.
const glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};

// The jolt of the killing hit: a quick shake that dies away within the hit-stop and a little
// after it, small enough that the character never leaves the frame (metres, real seconds,
// radians per second).
constexpr float kHitShakeAmplitude = 0.12f;
constexpr float kHitShakeTime = 0.25f;
constexpr float kHitShakeFrequency = 55.0f;

// The fit of a tall tower's pull-out: each try that leaves a corner outside the view backs
// off by this factor; the tries are bounded so a view that can never hold the tower (a field
// of view of a few degrees) gives up with the furthest pose instead of looping.
constexpr float kFitGrowth = 1.15f;
constexpr int kFitTries = 64;
// Metres a corner must lie in front of the camera to count as seen.
constexpr float kInFront = 0.5f;
// The far clip stays this share beyond the furthest fogged point, so the haze ends before
// the geometry does.
constexpr float kFarClipPastFog = 1.05f;
// Portrait reference when no viewport is known yet (width over height).
constexpr float kReferenceAspect = 1080.0f / 1920.0f;

// A box's corner by number: bit 0 picks x, bit 1 y, bit 2 z from the far side.
glm::vec3 Corner(int corner, glm::vec3 boxMin, glm::vec3 boxMax) {
    return {(corner & 1) != 0 ? boxMax.x : boxMin.x, (corner & 2) != 0 ? boxMax.y : boxMin.y,
            (corner & 4) != 0 ? boxMax.z : boxMin.z};
}
constexpr int kCorners = 8;

// How a box is seen from `eye` by a camera pitched down to centre it (radians, metres).
struct LookDown {
    glm::vec3 eye{0.0f};
    bool inFront = false;   // every corner ahead of the camera
    float pitch = 0.0f;     // below the horizon
    float halfSpan = 0.0f;  // half the vertical angle the box covers
    float nearest = 0.0f;
    float furthest = 0.0f;
};

LookDown LookDownFrom(glm::vec3 eye, glm::vec3 boxMin, glm::vec3 boxMax) {
    LookDown view;
    view.eye = eye;
    view.inFront = true;
    float above = std::numeric_limits<float>::max();  // the smallest angle below the horizon
    float below = std::numeric_limits<float>::lowest();
    view.nearest = std::numeric_limits<float>::max();
    for (int corner = 0; corner < kCorners; ++corner) {
        const glm::vec3 rel = Corner(corner, boxMin, boxMax) - eye;
        view.inFront = view.inFront && rel.z > kInFront;
        const float down = std::atan2(-rel.y, rel.z);
        above = std::min(above, down);
        below = std::max(below, down);
        view.nearest = std::min(view.nearest, glm::length(rel));
        view.furthest = std::max(view.furthest, glm::length(rel));
    }
    view.pitch = (above + below) * 0.5f;
    view.halfSpan = (below - above) * 0.5f;
    return view;
}

// Whether every corner lies within `halfAcross` radians of the view's centre line sideways.
bool FitsAcross(const LookDown& view, glm::vec3 boxMin, glm::vec3 boxMax, float halfAcross) {
    const glm::vec3 forward(0.0f, -std::sin(view.pitch), std::cos(view.pitch));
    for (int corner = 0; corner < kCorners; ++corner) {
        const glm::vec3 rel = Corner(corner, boxMin, boxMax) - view.eye;
        const float depth = glm::dot(rel, forward);
        if (depth <= kInFront || std::atan(std::abs(rel.x) / depth) > halfAcross) {
            return false;
        }
    }
    return true;
}

// 0 at and below `from`, 1 at and above `to`, smooth between (no jolt at either end).
float SmoothShare(float value, float from, float to) {
    if (!(to > from)) {
        return value >= to ? 1.0f : 0.0f;
    }
    const float x = std::clamp((value - from) / (to - from), 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

}  // namespace

void CameraFollow::LoadDesignerValues(std::string_view assetPath) {
    // The ranges the camera can show. A value outside is logged and its default kept, like a
    // value of the wrong kind.
    // Degrees of tilt: further down and the camera looks past the tower's foot.
    constexpr engine::Range<float> kTilt{0.0f, 45.0f};
    // Platforms over which the tilt grows: it divides, so at least one.
    constexpr engine::Range<float> kTiltSpan{1.0f, 1000.0f};
    constexpr engine::Range<int> kTiltStart{0, 1000};
    // Seconds of a camera move, which divides its progress: past 10 s the next run waits on
    // the camera (1e6 never starts it).
    constexpr engine::Range<float> kMoveTime{0.01f, 10.0f};
    // Per second: 0 never turns, past 100 it snaps within a frame anyway.
    constexpr engine::Range<float> kDamping{0.0f, 100.0f};
    // Vertical degrees: the pull-out's distance is the tangent of half of it, which grows
    // without bound towards 180 and turns over at 0.
    constexpr engine::Range<float> kFieldOfView{10.0f, 120.0f};
    // Units from the camera: the tower is in view well within it.
    constexpr engine::Range<float> kFogDistance{0.0f, 10000.0f};
    // A move's curve, the share of the way done: a little past either end eases, far past
    // it throws the camera off the tower.
    constexpr engine::Range<float> kMoveShare{-1.0f, 2.0f};
    // Real seconds of the watch over a death: past 5 s the player waits on a fall.
    constexpr engine::Range<float> kWatchTime{0.0f, 5.0f};
    // Metres the camera backs off while it watches: past 50 the character is a dot.
    constexpr engine::Range<float> kBackOff{0.0f, 50.0f};
    // Metres of tower (one a bar): where the straight framing ends and the look down begins.
    constexpr engine::Range<float> kFramingHeight{0.0f, 100000.0f};
    // Degrees above the top: below 30 a tall tower's base never fits a 60 degree view, past 80
    // the camera looks at the top alone.
    constexpr engine::Range<float> kElevation{30.0f, 80.0f};
    // Metres from the top's centre: the bars reach 10 towards the camera, which must stay clear
    // of them; past 1000 even the top is a speck.
    constexpr engine::Range<float> kPullOutDistance{12.0f, 1000.0f};
    // Degrees of frame kept free: past 15 the tower has little frame left.
    constexpr engine::Range<float> kFrameMargin{0.0f, 15.0f};
    // Share of the base's distance where the fog ends: below 1 the base is lost in it.
    constexpr engine::Range<float> kFogPastBase{1.0f, 3.0f};
    try {
        const engine::DesignerAsset asset = engine::DesignerAsset::Load(assetPath);
        ReadDesignerField(asset, "maxXRotation", maxXRotation, kTilt);
        ReadDesignerField(asset, "maxPlatformsForRotation", maxPlatformsForRotation, kTiltSpan);
        ReadDesignerField(asset, "minimumPlatformsForRotation", minimumPlatformsForRotation,
                          kTiltStart);
        ReadDesignerField(asset, "cameraMoveUpTime", cameraMoveUpTime, kMoveTime);
        ReadDesignerField(asset, "finalMoveOutTime", finalMoveOutTime, kMoveTime);
        ReadDesignerField(asset, "rotationDamping", rotationDamping, kDamping);
        ReadDesignerField(asset, "fieldOfView", fieldOfView, kFieldOfView);
        ReadDesignerBounds(asset, "fogStart", fogStart, "fogEnd", fogEnd, kFogDistance);
        ReadDesignerField(asset, "cameraMoveUpCurve", cameraMoveUpCurve, kMoveShare);
        ReadDesignerField(asset, "finalMoveOutCurve", finalMoveOutCurve, kMoveShare);
        ReadDesignerField(asset, "deathWatchTime", deathWatchTime, kWatchTime);
        ReadDesignerField(asset, "deathWatchRate", deathWatchRate, kDamping);
        ReadDesignerField(asset, "deathWatchBackOff", deathWatchBackOff, kBackOff);
        ReadDesignerBounds(asset, "pullOutStraightUpTo", pullOutStraightUpTo, "pullOutLookDownFrom",
                           pullOutLookDownFrom, kFramingHeight);
        ReadDesignerField(asset, "pullOutElevation", pullOutElevation, kElevation);
        ReadDesignerField(asset, "pullOutMinDistance", pullOutMinDistance, kPullOutDistance);
        ReadDesignerField(asset, "pullOutMargin", pullOutMargin, kFrameMargin);
        ReadDesignerField(asset, "pullOutFogBeyondBase", pullOutFogBeyondBase, kFogPastBase);
        LoadMenuMoves(asset);
    } catch (const engine::AssetError& error) {
        engine::Log::Warning("Camera values keep their defaults: {}", error.what());
    }
}

void CameraFollow::LoadMenuMoves(const engine::DesignerAsset& asset) {
    if (!asset.Has("menuMoves")) {
        return;
    }
    // Metres from the starting pose: past 50 the character is out of the menu's picture.
    constexpr engine::Range<float> kOffset{-50.0f, 50.0f};
    // Real seconds of a move: past 5 s the menu waits on the camera.
    constexpr engine::Range<float> kMoveSeconds{0.05f, 5.0f};
    std::vector<MenuMove> moves;
    for (const engine::DesignerAsset& entry : asset.Objects("menuMoves")) {
        // One bad move is logged and left out; the others still play.
        try {
            MenuMove move;
            move.id = entry.Get<std::string>("id");
            const engine::DesignerAsset along = entry.Object("offset");
            move.offset = {along.GetInRange("x", kOffset), along.GetInRange("y", kOffset),
                           along.GetInRange("z", kOffset)};
            move.duration = entry.GetInRange("duration", kMoveSeconds);
            move.ease =
                tween::Easing::FromNameOr(entry.Get<std::string>("ease", "cubicInOut"), move.ease);
            moves.push_back(std::move(move));
        } catch (const engine::AssetError& error) {
            engine::Log::Warning("{}", error.what());
        }
    }
    menuMoves = std::move(moves);
}

void CameraFollow::Awake() {
    instance = this;
}

void CameraFollow::Start() {
    startPos = transform().position();
    startRot = transform().rotation();
    const float playerZ = Player::Instance ? Player::Instance->transform().position().z : 0.0f;
    startingZPos = std::abs(startPos.z - playerZ);
    cameraFogStart = fogStart;
    cameraFogEnd = fogEnd;
    BuildMenuMoves();
    if (!pendingMenuMove_.empty()) {
        StartAnimationFromCurrentPosition(pendingMenuMove_);
        pendingMenuMove_.clear();
    }
}

void CameraFollow::BuildMenuMoves() {
    menuMovesBuilt_ = true;
    for (const MenuMove& move : menuMoves) {
        tween::TweenAnimation::Settings glide;
        glide.type = tween::TweenAnimationType::Move;
        glide.to = glm::vec4(startPos + move.offset, 0.0f);
        glide.from = glm::vec4(startPos, 0.0f);
        glide.useFrom = true;
        glide.duration = move.duration;
        glide.ease = move.ease;
        glide.id = move.id;
        glide.autoplay = false;
        glide.timeMode = engine::TimeMode::Realtime;
        gameObject().AddComponent<tween::TweenAnimation>(std::move(glide));
    }
}

const std::vector<tween::TweenAnimation*>& CameraFollow::Glides() {
    glides_.clear();
    gameObject().GetComponents(glides_);
    return glides_;
}

void CameraFollow::PauseMenuMoves() {
    for (tween::TweenAnimation* glide : Glides()) {
        glide->Pause();
    }
}

void CameraFollow::CompleteMenuMoves() {
    for (tween::TweenAnimation* glide : Glides()) {
        if (glide->isPlaying()) {
            glide->Complete();
        }
    }
}

void CameraFollow::LateUpdate() {
    if (engine::render::Camera* camera = gameObject().GetComponent<engine::render::Camera>()) {
        camera->fieldOfView = fieldOfView;
        camera->farClipPlane = farClip;
    }
    engine::render::RenderWorld* world = engine::render::RenderWorld::Current();
    if (world == nullptr) {
        return;
    }
    world->settings().fogStartDistance = fogStart;
    world->settings().fogEndDistance = fogEnd;
}

void CameraFollow::OnDestroy() {
    instance.ResetIf(this);
}

int CameraFollow::PlatformsAtRest() {
    const Level::ChunksManager* chunks = Level::ChunksManager::instance.get();
    return chunks != nullptr ? chunks->currentPlatformsCount : 0;
}

float CameraFollow::TiltFor(int platformsAtRest) const {
    // With the defaults, 15 platforms give (15 - 5) / 20 = 0.5 and a tilt of 5 degrees. Up to 5
    // platforms give none, and 25 or more give the full 10.
    const float share = (static_cast<float>(platformsAtRest - minimumPlatformsForRotation)) /
                        maxPlatformsForRotation;
    return maxXRotation * std::clamp(share, 0.0f, 1.0f);
}

float CameraFollow::PullOutDistance(float height) const {
    // Half the height over the tangent of half the angle: at 60 degrees a height of 10 needs 5 /
    // 0.577, about 8.66 units.
    const float f = std::tan(glm::radians(fieldOfView) * 0.5f);
    return height * 0.5f / f;
}

float CameraFollow::ViewAspect() {
    const float aspect = engine::render::Camera::Aspect(engine::render::Screen::viewport());
    return std::isfinite(aspect) && aspect > 0.0f ? aspect : kReferenceAspect;
}

CameraFollow::PullOutPose CameraFollow::PullOutPoseFor(const engine::Bounds& tower,
                                                       float aspect) const {
    const float h = tower.size().y;
    const glm::vec3 camera = transform().position();
    PullOutPose straight;
    straight.position = glm::vec3(camera.x, tower.min().y + h * 0.5f, -PullOutDistance(h)) + offset;
    // A short tower would draw the camera in past where the run began: it stops there, so the
    // pull-out never dives into the stack.
    straight.position.z = std::min(straight.position.z, startPos.z);
    const float dz = camera.z - straight.position.z;
    straight.fogStart = cameraFogStart + dz;
    straight.fogEnd = cameraFogEnd + dz;
    const float s = SmoothShare(h, pullOutStraightUpTo, pullOutLookDownFrom);
    if (s <= 0.0f) {
        return straight;
    }

    // Seen from the side a tall tower is a thread; seen from above its top it recedes to its
    // base, the top bars large in the frame. The camera rides a circle around the top's centre
    // at an elevation that rises with the height, and backs off only as far as the whole
    // tower (with the bars' reach towards the camera) needs.
    const glm::vec3 centre = tower.center;
    const float halfWidth = std::max(tower.extents.x, Level::BarGeometry::kWidth * 0.5f);
    const glm::vec3 boxMin(centre.x - halfWidth, tower.min().y,
                           std::min(tower.min().z, centre.z - Level::BarGeometry::kLength));
    const glm::vec3 boxMax(centre.x + halfWidth, tower.max().y, std::max(tower.max().z, centre.z));
    const glm::vec3 top(centre.x, tower.max().y, centre.z);

    const glm::vec3 fromTop = straight.position - top;
    const float straightElevation = std::atan2(fromTop.y, -fromTop.z);
    const float straightDistance = std::hypot(fromTop.y, fromTop.z);
    const float elevation = glm::mix(straightElevation, glm::radians(pullOutElevation), s);
    float distance = glm::mix(straightDistance, pullOutMinDistance, s);

    const float halfView = glm::radians(fieldOfView) * 0.5f;
    const float margin = glm::radians(pullOutMargin);
    const float halfAcross = std::atan(std::tan(halfView) * aspect);
    LookDown view;
    for (int attempt = 0; attempt < kFitTries; ++attempt, distance *= kFitGrowth) {
        const glm::vec3 eye =
            top + distance * glm::vec3(0.0f, std::sin(elevation), -std::cos(elevation));
        view = LookDownFrom(eye, boxMin, boxMax);
        if (view.inFront && view.halfSpan <= halfView - margin &&
            FitsAcross(view, boxMin, boxMax, halfAcross - margin)) {
            break;
        }
    }
    const glm::vec3 eye = view.eye;
    const float pitch = view.pitch;
    const float nearest = view.nearest;
    const float furthest = view.furthest;

    PullOutPose pose;
    pose.position = eye;
    pose.rotation = engine::EulerToQuaternion({glm::degrees(pitch), 0.0f, 0.0f});
    // The top stays clear of the haze; the base melts into it without vanishing.
    pose.fogStart = glm::mix(straight.fogStart, nearest, s);
    pose.fogEnd = glm::mix(straight.fogEnd, furthest * pullOutFogBeyondBase, s);
    pose.farClip = std::max(kDefaultFarClip, pose.fogEnd * kFarClipPastFog);
    return pose;
}

void CameraFollow::goUp() {
    if (movingOut) {
        return;
    }
    // A menu move still gliding would fight the step up for the camera: it lands at once.
    CompleteMenuMoves();
    ++upRoutineID;
    stepUp_ = StepUp{};
    stepUp_.running = true;
    stepUp_.routineId = upRoutineID;
    stepUp_.tilt = TiltFor(PlatformsAtRest());
    const glm::vec3 character =
        Player::Instance ? Player::Instance->transform().position() : glm::vec3(0.0f);
    const float a = glm::radians(stepUp_.tilt - 90.0f);
    stepUp_.targetY = character.y + startPos.y + std::cos(a) * kStepUpArcRadius;
    stepUp_.targetZ = character.z + std::sin(a) * startingZPos;
}

void CameraFollow::Update() {
    const float dt = engine::Time::deltaTime();
    if (stepUp_.running) {
        AdvanceStepUp(dt);
    }
    // Both on real time, the pull-out's clock: a slowed level must not slow them, and the
    // watch must not shift when the pull-out ends.
    if (watch_.running) {
        AdvanceWatch(engine::Time::unscaledDeltaTime());
    }
    if (pullOut_.running) {
        AdvancePullOut(engine::Time::unscaledDeltaTime());
    }
}

void CameraFollow::WatchDeath() {
    const Player* player = Player::Instance.get();
    if (player == nullptr) {
        return;
    }
    StopStepUp();
    PauseMenuMoves();
    watch_ = Watch{};
    watch_.running = deathWatchTime > 0.0f;
    watch_.base = transform().position();
    watch_.fromCharacter = watch_.base - player->VisiblePosition();
}

void CameraFollow::AdvanceWatch(float dt) {
    watch_.t += dt;
    if (const Player* player = Player::Instance.get()) {
        const float share = SmoothShare(watch_.t, 0.0f, deathWatchTime);
        const glm::vec3 target = player->VisiblePosition() + watch_.fromCharacter +
                                 glm::vec3(0.0f, 0.0f, -deathWatchBackOff * share);
        watch_.base += (target - watch_.base) * (1.0f - std::exp(-deathWatchRate * dt));
    }
    watch_.shake = glm::vec3(0.0f);
    if (watch_.t < kHitShakeTime) {
        const float left = 1.0f - watch_.t / kHitShakeTime;
        const float phase = watch_.t * kHitShakeFrequency;
        watch_.shake =
            kHitShakeAmplitude * left * glm::vec3(std::sin(phase), std::cos(phase * 1.3f), 0.0f);
    }
    if (watch_.t >= deathWatchTime) {
        watch_.running = false;
        watch_.shake = glm::vec3(0.0f);
        // The pull-out goes on from where the watch left the camera.
        pullOut_.p0 = watch_.base;
    }
    if (!pullOut_.running) {
        transform().SetPosition(watch_.base + watch_.shake);
    }
}

void CameraFollow::AdvanceStepUp(float dt) {
    // Testing the time first also keeps a zero cameraMoveUpTime from reaching the division below.
    if (stepUp_.t >= cameraMoveUpTime || movingOut || upRoutineID != stepUp_.routineId) {
        stepUp_.running = false;
        return;
    }
    const float e = cameraMoveUpCurve.Evaluate(stepUp_.t / cameraMoveUpTime);
    glm::vec3 p = transform().position();
    // Each frame covers a share of the gap still left, not of the whole path, so the motion
    // depends on the current position. The absolute value makes both axes move only in the
    // positive direction when the curve is positive.
    p.y += e * std::abs(p.y - stepUp_.targetY);
    p.z += e * std::abs(p.z - stepUp_.targetZ);
    transform().SetPosition(p);
    stepUp_.t += dt;
    const glm::vec3 euler = transform().eulerAngles();
    const glm::quat target = engine::EulerToQuaternion({stepUp_.tilt, euler.y, euler.z});
    // Without the clamp a long frame would turn past the target: at a damping of 4, any frame of
    // 0.25 seconds or more lands exactly on it.
    const float factor = std::clamp(dt * rotationDamping, 0.0f, 1.0f);
    transform().SetRotation(glm::slerp(transform().rotation(), target, factor));
}

void CameraFollow::moveOut(const engine::Bounds& containerBounds, float time) {
    StartPullOut(containerBounds, time, false);
}

void CameraFollow::moveOutRevive(const engine::Bounds& containerBounds, float time) {
    StartPullOut(containerBounds, time, true);
}

void CameraFollow::StartPullOut(const engine::Bounds& containerBounds, float time, bool revive) {
    if (time == 0.0f) {
        time = finalMoveOutTime;
    }
    const float h = containerBounds.size().y;
    const float d = PullOutDistance(h);
    if (std::isnan(d) || d < 0.0f) {
        pullOut_ = PullOut{};
        pullOut_.revive = revive;
        FinishPullOut();
        return;
    }
    const glm::vec3 camera = transform().position();
    pullOut_ = PullOut{};
    pullOut_.end = PullOutPoseFor(containerBounds, ViewAspect());
    finalDistance = pullOut_.end.position;
    StopStepUp();
    PauseMenuMoves();
    if (revive) {
        // The pose of the moment of death, before the watch moves the camera.
        revivePosition = camera;
        reviveRotation = transform().rotation();
        reviveFogStart = fogStart;
        reviveFogEnd = fogEnd;
    }
    engine::Log::Info("fogStart {} fogEnd {} deltaZ {}", cameraFogStart, cameraFogEnd,
                      camera.z - finalDistance.z);
    movingOut = true;
    pullOut_.running = true;
    pullOut_.revive = revive;
    pullOut_.time = time;
    pullOut_.p0 = camera;
    pullOut_.r0 = transform().rotation();
    // The shorter way round, so the camera never swings through a full turn.
    if (glm::dot(pullOut_.r0, pullOut_.end.rotation) < 0.0f) {
        pullOut_.r0 = -pullOut_.r0;
    }
    // The far clip widens before the move, so the base never pops into view.
    farClip = std::max(farClip, pullOut_.end.farClip);
    if (time <= 0.0f) {
        FinishPullOut();
    }
}

void CameraFollow::AdvancePullOut(float dt) {
    if (pullOut_.t >= pullOut_.time) {
        FinishPullOut();
        return;
    }
    // While a death is watched, the pull-out leaves from the camera that follows the fall, so
    // its slow start keeps the character in the picture.
    const glm::vec3 from = watch_.running ? watch_.base + watch_.shake : pullOut_.p0;
    const float e = std::clamp(finalMoveOutCurve.Evaluate(pullOut_.t / pullOut_.time), 0.0f, 1.0f);
    transform().SetPosition(from + (finalDistance - from) * e);
    transform().SetRotation(glm::normalize(glm::lerp(pullOut_.r0, pullOut_.end.rotation, e)));
    fogStart = cameraFogStart + (pullOut_.end.fogStart - cameraFogStart) * e;
    fogEnd = cameraFogEnd + (pullOut_.end.fogEnd - cameraFogEnd) * e;
    pullOut_.t += dt;
}

void CameraFollow::FinishPullOut() {
    if (pullOut_.running) {
        fogStart = pullOut_.end.fogStart;
        fogEnd = pullOut_.end.fogEnd;
        farClip = std::max(farClip, pullOut_.end.farClip);
        transform().SetPosition(finalDistance);
        transform().SetRotation(pullOut_.end.rotation);
    }
    pullOut_.running = false;
    watch_.running = false;
    movingOut = false;
    // The fall has been seen; the model goes back to the body for whatever comes next.
    if (Player* player = Player::Instance.get()) {
        player->EndTumble();
    }
    if (pullOut_.revive) {
        Framework::Events::GameEventManager::Instance().Notify(
            Framework::Events::EventNames::OnReviveRequestEvent);
    } else if (GameManager::instance) {
        GameManager::instance->unhideButton();
    }
}

void CameraFollow::StopMoves() {
    StopStepUp();
    watch_.running = false;
    pullOut_.running = false;
    movingOut = false;
}

void CameraFollow::resetDistance() {
    StopMoves();
    PauseMenuMoves();
    targetRotation = 0.0f;
    finalDistance = glm::vec3(0.0f);
    transform().SetPosition(startPos);
    transform().SetRotation(startRot);
    farClip = kDefaultFarClip;
    revertCameraChanges();
}

void CameraFollow::ResetCameraRevive() {
    watch_.running = false;
    farClip = kDefaultFarClip;
    transform().SetPosition(revivePosition);
    transform().SetRotation(reviveRotation);
    fogStart = reviveFogStart;
    fogEnd = reviveFogEnd;
}

void CameraFollow::revertCameraChanges() {
    fogStart = cameraFogStart;
    fogEnd = cameraFogEnd;
}

void CameraFollow::StartAnimationFromCurrentPosition(std::string_view id) {
    // The menu may open before the camera has its starting pose, which the moves are built
    // around: the move waits for it.
    if (!menuMovesBuilt_) {
        pendingMenuMove_ = id;
        return;
    }
    std::vector<tween::TweenAnimation*> glides =
        gameObject().GetComponents<tween::TweenAnimation>();
    for (tween::TweenAnimation* glide : glides) {
        glide->Pause();
    }
    const glm::vec4 here(transform().position(), 0.0f);
    for (tween::TweenAnimation* glide : glides) {
        if (glide->settings.id == id) {
            glide->settings.from = here;
            glide->settings.useFrom = true;
            glide->Rebuild();
        }
    }
    for (tween::TweenAnimation* glide : glides) {
        if (glide->settings.id == id) {
            glide->Restart();
        }
    }
}

void CameraFollow::SetZPosForAnimation(float zpos, std::string_view id) {
    for (tween::TweenAnimation* glide : gameObject().GetComponents<tween::TweenAnimation>()) {
        if (glide->settings.id == id && glide->settings.type == tween::TweenAnimationType::Move) {
            glide->settings.to.z = zpos;
            glide->Rebuild();
        }
    }
}

}  // namespace Kestrow::Pelloran::Gameplay
