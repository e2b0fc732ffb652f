#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/DesignerAsset.h"
#include "platform/engine/Ref.h"
#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/math/Bounds.h"
#include "platform/tween/Easing.h"

namespace tween {
class TweenAnimation;
}

namespace Kestrow::Pelloran::Gameplay {

// The main camera's follower: steps up after each landing, tilts as the tower grows, keeps the
// character in shot while it tumbles off, pulls out around the tower at the end of a run or for
// a revive offer, and glides between the menu's pose and the run's.
class CameraFollow : public engine::Component {
  public:
    static inline engine::Ref<CameraFollow> instance;

    // Vertical field of view until a rendering camera supplies its own, in degrees.
    static constexpr float kDefaultFieldOfView = 60.0f;
    // Metres the camera sees by default; a pull-out over a tall tower reaches further.
    static constexpr float kDefaultFarClip = 1000.0f;

    // One of the camera's menu moves: from wherever the camera is to the starting pose plus
    // `offset`, in real seconds (a slowed level must not slow the camera's way into it).
    struct MenuMove {
        std::string id;
        glm::vec3 offset{0.0f};
        float duration = 0.5f;
        tween::Ease ease = tween::Ease::cubicInOut;
    };

    // Where a pull-out ends and what the view reaches there.
    struct PullOutPose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float fogStart = 0.0f;
        float fogEnd = 0.0f;
        float farClip = kDefaultFarClip;
    };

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
    float farClip = kDefaultFarClip;  // metres, pushed to the camera with the fog

    // The watch over a death, which the pull-out leaves from while it lasts: real seconds (the
    // hit-stop included), how fast the camera closes on the tumbling character (per second)
    // and how far it backs off meanwhile (metres), so the fall reads before the tower takes
    // the frame.
    float deathWatchTime = 0.9f;
    float deathWatchRate = 10.0f;
    float deathWatchBackOff = 4.0f;
    // The pull-out's framing: towers up to `pullOutStraightUpTo` metres are seen straight
    // from the side; from `pullOutLookDownFrom` the camera hangs above the top at
    // `pullOutElevation` degrees and looks down the whole tower, which then recedes to its base
    // instead of shrinking to a thread; between the two the framings blend.
    float pullOutStraightUpTo = 20.0f;
    float pullOutLookDownFrom = 60.0f;
    float pullOutElevation = 37.0f;    // degrees above the top, seen from the tower
    float pullOutMinDistance = 18.0f;  // metres from the top's centre
    float pullOutMargin = 2.0f;        // degrees kept free at the frame's edges
    // The fog's end past the base, as a share of the base's distance: the base melts into the
    // haze yet still stands in the picture.
    float pullOutFogBeyondBase = 1.3f;
    std::vector<MenuMove> menuMoves = {{"toMainMenu", {0.0f, -1.2f, 3.0f}, 0.6f},
                                       {"toGameplay", {0.0f, 0.0f, 0.0f}, 0.5f}};

    // Reads "camera.json"; a bad field keeps its default with one log
    // line naming file and field.
    void LoadDesignerValues(std::string_view assetPath);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void goUp();
    void moveOut(const engine::Bounds& containerBounds, float time);
    void moveOutRevive(const engine::Bounds& containerBounds, float time);
    // Keeps the dying character in shot; a pull-out asked for meanwhile leaves from the camera
    // that follows the fall, so it ends when it would have without the watch.
    void WatchDeath();
    bool watchingDeath() const { return watch_.running; }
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
    // The pose that frames the whole of `tower` with the view's aspect (width over height).
    PullOutPose PullOutPoseFor(const engine::Bounds& tower, float aspect) const;

    void Update() override;
    // Hands the field of view and the far clip to the camera, and the fog distances to the
    // scene's look where there is a picture to draw.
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
    struct Watch {
        bool running = false;
        float t = 0.0f;        // real seconds
        glm::vec3 base{0.0f};  // where the camera rides, before the hit's shake
        glm::vec3 shake{0.0f};
        glm::vec3 fromCharacter{0.0f};  // the camera's place seen from the character at the hit
    };
    struct PullOut {
        bool running = false;
        bool revive = false;
        float time = 0.0f;
        float t = 0.0f;
        glm::vec3 p0{0.0f};
        glm::quat r0{1.0f, 0.0f, 0.0f, 0.0f};
        PullOutPose end;
    };

    void AdvanceStepUp(float dt);
    void AdvanceWatch(float dt);
    void AdvancePullOut(float dt);
    void StartPullOut(const engine::Bounds& containerBounds, float time, bool revive);
    void FinishPullOut();
    void StopStepUp() { stepUp_.running = false; }
    static int PlatformsAtRest();
    static float ViewAspect();
    void LoadMenuMoves(const engine::DesignerAsset& asset);
    // The camera's glides, gathered into a list kept from call to call: every step up
    // completes them, and a fresh list each time would be an allocation per bar.
    const std::vector<tween::TweenAnimation*>& Glides();
    void BuildMenuMoves();
    void PauseMenuMoves();
    void CompleteMenuMoves();

    bool menuMovesBuilt_ = false;
    std::vector<tween::TweenAnimation*> glides_;
    std::string pendingMenuMove_;
    StepUp stepUp_;
    Watch watch_;
    PullOut pullOut_;
};

}  // namespace Kestrow::Pelloran::Gameplay
