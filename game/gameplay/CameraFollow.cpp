#include "game/gameplay/CameraFollow.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "framework/events/GameEventManager.h"
#include "framework/events/GameEventNames.h"
#include "game/gameplay/DesignerField.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/level/ChunksManager.h"
#include "platform/engine/DesignerAsset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/math/EulerAngles.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/RenderWorld.h"
#include "platform/engine/time/Time.h"

namespace Kestrow::Pelloran::Gameplay {

namespace {

// Vertical reach of the step up's arc: the camera rides a circle of this radius (world units)
// around the character as it tilts down.
constexpr float kStepUpArcRadius = 12.0f;

const glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};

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
        // The pair is kept whole: fog that ends before it starts has no gradient between.
        float fogFrom = fogStart;
        float fogTo = fogEnd;
        ReadDesignerField(asset, "fogStart", fogFrom, kFogDistance);
        ReadDesignerField(asset, "fogEnd", fogTo, kFogDistance);
        if (fogFrom < fogTo) {
            fogStart = fogFrom;
            fogEnd = fogTo;
        } else {
            engine::Log::Warning("{}: must be below fogEnd ({}), found {}", asset.Where("fogStart"),
                                 fogTo, fogFrom);
        }
        ReadDesignerField(asset, "cameraMoveUpCurve", cameraMoveUpCurve, kMoveShare);
        ReadDesignerField(asset, "finalMoveOutCurve", finalMoveOutCurve, kMoveShare);
    } catch (const engine::AssetError& error) {
        engine::Log::Warning("Camera values keep their defaults: {}", error.what());
    }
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
}

void CameraFollow::LateUpdate() {
    engine::render::RenderWorld* world = engine::render::RenderWorld::Current();
    if (world == nullptr) {
        return;
    }
    world->settings().fogStartDistance = fogStart;
    world->settings().fogEndDistance = fogEnd;
    if (engine::render::Camera* camera = gameObject().GetComponent<engine::render::Camera>()) {
        camera->fieldOfView = fieldOfView;
    }
}

void CameraFollow::OnDestroy() {
    instance.ResetIf(this);
}

int CameraFollow::PlatformsAtRest() {
    const Level::ChunksManager* chunks = Level::ChunksManager::instance.get();
    return chunks != nullptr ? chunks->currentPlatformsCount : 0;
}

float CameraFollow::TiltFor(int platformsAtRest) const {
    const float share = (static_cast<float>(platformsAtRest - minimumPlatformsForRotation)) /
                        maxPlatformsForRotation;
    return maxXRotation * std::clamp(share, 0.0f, 1.0f);
}

float CameraFollow::PullOutDistance(float height) const {
    const float f = std::tan(glm::radians(fieldOfView) * 0.5f);
    return height * 0.5f / f;
}

void CameraFollow::goUp() {
    if (movingOut) {
        return;
    }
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
    if (pullOut_.running) {
        AdvancePullOut(dt);
    }
}

void CameraFollow::AdvanceStepUp(float dt) {
    if (stepUp_.t >= cameraMoveUpTime || movingOut || upRoutineID != stepUp_.routineId) {
        stepUp_.running = false;
        return;
    }
    const float e = cameraMoveUpCurve.Evaluate(stepUp_.t / cameraMoveUpTime);
    glm::vec3 p = transform().position();
    p.y += e * std::abs(p.y - stepUp_.targetY);
    p.z += e * std::abs(p.z - stepUp_.targetZ);
    transform().SetPosition(p);
    stepUp_.t += dt;
    const glm::vec3 euler = transform().eulerAngles();
    const glm::quat target = engine::EulerToQuaternion({stepUp_.tilt, euler.y, euler.z});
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
    finalDistance = glm::vec3(camera.x, containerBounds.min().y + h * 0.5f, -d) + offset;
    StopStepUp();

    movingOut = true;
    const float scale = engine::Time::timeScale();
    pullOut_ = PullOut{};
    pullOut_.running = true;
    pullOut_.revive = revive;
    pullOut_.time = time;
    pullOut_.k = scale > 0.0f ? 1.0f / scale : 1.0f;
    pullOut_.p0 = camera;
    pullOut_.r0 = transform().rotation();
    if (revive) {
        revivePosition = camera;
        reviveRotation = pullOut_.r0;
        reviveFogStart = fogStart;
        reviveFogEnd = fogEnd;
    }
    const float dz = camera.z - finalDistance.z;
    pullOut_.fogStartTarget = cameraFogStart + dz;
    pullOut_.fogEndTarget = cameraFogEnd + dz;
    engine::Log::Info("fogStart {} fogEnd {} deltaZ {}", cameraFogStart, cameraFogEnd, dz);
    if (time <= 0.0f) {
        FinishPullOut();
    }
}

void CameraFollow::AdvancePullOut(float dt) {
    if (pullOut_.t >= pullOut_.time) {
        FinishPullOut();
        return;
    }
    const float e = std::clamp(finalMoveOutCurve.Evaluate(pullOut_.t / pullOut_.time), 0.0f, 1.0f);
    transform().SetPosition(pullOut_.p0 + (finalDistance - pullOut_.p0) * e);
    transform().SetRotation(glm::normalize(glm::lerp(pullOut_.r0, kNoRotation, e)));
    fogStart = cameraFogStart + (pullOut_.fogStartTarget - cameraFogStart) * e;
    fogEnd = cameraFogEnd + (pullOut_.fogEndTarget - cameraFogEnd) * e;
    pullOut_.t += dt * pullOut_.k;
}

void CameraFollow::FinishPullOut() {
    if (pullOut_.running) {
        fogStart = pullOut_.fogStartTarget;
        fogEnd = pullOut_.fogEndTarget;
        transform().SetPosition(finalDistance);
        transform().SetRotation(kNoRotation);
    }
    pullOut_.running = false;
    movingOut = false;
    if (pullOut_.revive) {
        Framework::Events::GameEventManager::Instance().Notify(
            Framework::Events::EventNames::OnReviveRequestEvent);
    } else if (GameManager::instance) {
        GameManager::instance->unhideButton();
    }
}

void CameraFollow::StopMoves() {
    StopStepUp();
    pullOut_.running = false;
    movingOut = false;
}

void CameraFollow::resetDistance() {
    StopStepUp();
    targetRotation = 0.0f;
    finalDistance = glm::vec3(0.0f);
    transform().SetPosition(startPos);
    transform().SetRotation(startRot);
    revertCameraChanges();
}

void CameraFollow::ResetCameraRevive() {
    transform().SetPosition(revivePosition);
    transform().SetRotation(reviveRotation);
    fogStart = reviveFogStart;
    fogEnd = reviveFogEnd;
}

void CameraFollow::revertCameraChanges() {
    fogStart = cameraFogStart;
    fogEnd = cameraFogEnd;
}

void CameraFollow::StartAnimationFromCurrentPosition(std::string_view /*id*/) {
    // The camera's menu tweens come with the menus; nothing is attached yet.
}

void CameraFollow::SetZPosForAnimation(float /*zpos*/, std::string_view /*id*/) {}

}  // namespace Kestrow::Pelloran::Gameplay
