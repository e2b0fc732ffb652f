#pragma once

#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/math/Bounds.h"

namespace Kestrow::Pelloran::Gameplay {

// The main camera's follower: steps up after each landing, tilts as the tower grows, pulls out
// around the tower at the end of a run or for a revive offer.
class CameraFollow : public engine::Component {
  public:
    static inline engine::Ref<CameraFollow> instance;

    // Vertical field of view until a rendering camera supplies its own, in degrees.
    static constexpr float kDefaultFieldOfView = 60.0f;

    glm::vec3 offset{0.0f, 0.0f, -12.806f};
    float maxXRotation = 10.0f;  // degrees
    float maxPlatformsForRotation = 20.0f;
    int minimumPlatformsForRotation = 5;
    engine::AnimationCurve cameraMoveUpCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    float cameraMoveUpTime = 0.4f;  // seconds
    engine::AnimationCurve finalMoveOutCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float finalMoveOutTime = 1.5f;  // seconds of real time
    float rotationDamping = 4.0f;   // per second
    float targetRotation = 0.0f;
    glm::vec3 finalDistance{0.0f};
    glm::vec3 startPos{0.0f};
    glm::quat startRot{1.0f, 0.0f, 0.0f, 0.0f};
    float startingZPos = 0.0f;
    float cameraFogStart = 0.0f;
    float cameraFogEnd = 0.0f;
    glm::vec3 revivePosition{0.0f};
    glm::quat reviveRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float reviveFogStart = 0.0f;
    float reviveFogEnd = 0.0f;
    bool movingOut = false;
    int upRoutineID = 0;
    float fieldOfView = kDefaultFieldOfView;  // degrees, vertical
    // The scene's fog distances; the camera is their only writer during a run.
    float fogStart = 20.0f;
    float fogEnd = 60.0f;

    // Reads "camera.json"; a bad field keeps its default with one log
    // line naming file and field.
    void LoadDesignerValues(std::string_view assetPath);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void goUp();
    void moveOut(const engine::Bounds& containerBounds, float time);
    void moveOutRevive(const engine::Bounds& containerBounds, float time);
    void resetDistance();
    void ResetCameraRevive();
    void revertCameraChanges();
    void StartAnimationFromCurrentPosition(std::string_view id);
    void SetZPosForAnimation(float zpos, std::string_view id);
    // Stops the step up and the pull-out where they are (the run controller's quit).
    void StopMoves();

    // The downward tilt for a tower with `platformsAtRest` rests, in degrees.
    float TiltFor(int platformsAtRest) const;
    // The distance at which a tower of height `height` fills the view; NaN or negative when
    // the view cannot hold it.
    float PullOutDistance(float height) const;

    void Update() override;
    // Hands the field of view to the camera and the fog distances to the scene's look, where
    // there is a picture to draw.
    void LateUpdate() override;

  private:
    // The step up and the pull-out advance once per frame from Update, so a frame of play
    // allocates nothing.
    struct StepUp {
        bool running = false;
        int routineId = 0;
        float t = 0.0f;
        float tilt = 0.0f;
        float targetY = 0.0f;
        float targetZ = 0.0f;
    };
    struct PullOut {
        bool running = false;
        bool revive = false;
        float time = 0.0f;
        float t = 0.0f;
        float k = 1.0f;  // real seconds per game second when the pull-out began
        glm::vec3 p0{0.0f};
        glm::quat r0{1.0f, 0.0f, 0.0f, 0.0f};
        float fogStartTarget = 0.0f;
        float fogEndTarget = 0.0f;
    };

    void AdvanceStepUp(float dt);
    void AdvancePullOut(float dt);
    void StartPullOut(const engine::Bounds& containerBounds, float time, bool revive);
    void FinishPullOut();
    void StopStepUp() { stepUp_.running = false; }
    static int PlatformsAtRest();

    StepUp stepUp_;
    PullOut pullOut_;
};

}  // namespace Kestrow::Pelloran::Gameplay
