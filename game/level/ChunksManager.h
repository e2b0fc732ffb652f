#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "game/level/LevelData.h"
#include "game/level/PlatformValues.h"
#include "game/level/StartClockKeeper.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneTemplate.h"
#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/math/Bounds.h"

namespace engine::render {
class Material;
}

namespace Kestrow::Pelloran::Level {

class Platform;

// The tower of a run: creates every platform at the start with its timing record, counts the
// platforms that come to rest, scores them, speeds up the game clock and extends endless
// towers. Lives on the run controller's object.
class ChunksManager : public engine::Component {
  public:
    static inline engine::Ref<ChunksManager> instance;

    engine::Ref<engine::Transform> chunksContainer;
    float timescaleIncrease = 0.01f;
    // The speed-up's gentle start: over the first this many new highest rests of a run the
    // step grows from nothing to timescaleIncrease (0: the full step from the first rest).
    int timescaleRampPlatforms = 0;
    // The speed-up stops here: a run's clock is never hurried past this time scale (a mode
    // whose clock starts above it keeps its own). 0: no cap.
    float maxTimeScale = 0.0f;
    float lowSpeed = 90.0f;     // degrees per second
    float highSpeed = 90.0f;    // degrees per second
    float lowInterval = 1.5f;   // seconds
    float highInterval = 1.5f;  // seconds
    int lowClusterSize = 2;
    int highClusterSize = 4;
    int levelNumber = 0;
    float gameStartedTime = 0.0f;
    float gameTime = 0.0f;
    std::vector<int> order;
    float currentPlatformY = 0.0f;
    engine::Bounds currentPlatformsBounds;
    int currentPlatformsCount = 0;
    // The records the score markers read (highScore, averageScore, todayScore,
    // previousScore) are held by the score's owner, Gameplay::RunScore.
    int currentPlatformDirection = 1;
    float landHeight = 0.0f;
    float lastDirection = -1.0f;
    float lastPlaced = -1.0f;
    engine::AnimationCurve blockFlashCurve;
    float blockFlashDuration = 0.5f;            // seconds
    float disableRenderingAbovePlayerY = 3.0f;  // metres
    // A new player's first run: the first bar swings in and holds this much of its swing
    // short of rest until the character jumps, then swings on beneath it (0: no hold).
    float firstBarHoldBeforeRest = 0.36f;  // seconds of the game clock
    // Whether a run with no run played before (the saved "TotalRuns") guides the player: the
    // held first bar and the hint. The play tests turn it off to stand for a player who has
    // played before; a fresh data folder would otherwise guide every one of them.
    bool guideFirstRun = true;
    std::vector<engine::Ref<engine::GameObject>> currentPlatforms;
    int nextCoin = 0;
    std::shared_ptr<const LevelData> levelData;
    float globalNextInterval = 0.0f;
    float globalCurrentHitTime = 0.0f;
    std::vector<float> speedValues;
    std::vector<float> intervalValues;
    std::vector<float> directionValues;
    std::vector<PlatformValues> pValuesList;
    int theme = 0;
    float globalLastDelay = 0.0f;
    int towerSize = 0;
    // The fireball template of Fireball levels, until the level settings hold it.
    std::shared_ptr<const engine::SceneTemplate> fireball;

    // Reads "spawner.json"; a bad field keeps its default with one log line.
    void LoadDesignerValues(std::string_view assetPath);

    void Awake() override;
    void Start() override;
    // Draws how many bars the next coin is away, as at the start. A daily run calls it after
    // its reseed so that its coins, like its bars, are the day's and not the last run's.
    void DrawNextCoin();
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Keeps the start clock of a waiting bar that goes to sleep, its next start at `start`
    // seconds of that clock; false when it cannot (the bar stays awake). Every physics step
    // the kept clocks advance by the bar's own step, and a bar is handed its clock back
    // (woken) once its start is within Platform::kWakeLead.
    bool SleepUntilStart(Platform& platform, float start);
    // Hands a sleeping bar its start clock back now.
    void WakeFromStartClock(Platform& platform);
    // Wakes every bar whose start clock is kept (before the whole tower is told something).
    void WakeAllStartClocks();

    // The factor every bar's start clock counts physics time by in the run built last
    // (1 / the mode's time scale); outside a run, 1 / the time scale now.
    float StartClockFactor() const;
    // Seconds of the run's start clock since the run was built: what the start clock of a bar
    // built with the run reads now.
    float RunClock() const { return runClock; }

    // The run score, kept by Gameplay::RunScore (0 and ignored without one); the HUD shows it.
    int Score() const;
    void SetScore(int value);

    void InitValues();
    void StartGame();
    void GameOver();
    void SetFrozen(bool frozen);
    void removeOldRun();
    void DoReset() { removeOldRun(); }
    void calculateJumpIntervals();
    void calculateJumpIntervalsPreset(float timeScale);
    void AddPlatform();
    void AddPlatform2() { AddPlatform(); }
    void platformOnPlace(Platform& platform, bool grantScore);
    bool completionCheck(int idx);
    engine::Bounds calculateContainerBoundsEndless() const;
    engine::Bounds getCurrentBounds() const { return currentPlatformsBounds; }
    bool isLastPlatform(int platformIdx) const;
    int recursiveGetPlatformDirection(int idx) const;
    int getPlatformDirection(int idx) const { return recursiveGetPlatformDirection(idx); }
    int getCurrentPlatformDirection() const;
    void setCurrentPlatformDirection(int direction) { currentPlatformDirection = direction; }
    void Revive();

    // The platforms of the run (children of chunksContainer) from the bottom of the tower up.
    std::vector<Platform*> Platforms() const;

    // This run is a new player's first (decided when it is built): its first bar holds until
    // the first jump, and the hint shows.
    bool IsFirstRunGuide() const { return firstRunGuide; }
    // The first bar waits at its hold, the whole tower with it, for the character's next jump.
    bool IsHoldingFirstBar() const { return holdingFirstBar; }
    // Whether this run's first bar has come to its hold (held now, or let go by a jump).
    bool HasHeldFirstBar() const { return holdingFirstBar || holdDone; }
    // Seconds into its swing at which `platform` holds; negative when it swings on.
    float HoldTimeFor(const Platform& platform) const;
    // `platform` reached its hold: the tower freezes until the character jumps.
    void BeginHold(const Platform& platform);

    // Whether `platform` (the bar the character has just landed on: the player flashes no
    // other) may start a flash now. One bar flashes at a time, and flashes start no closer
    // together than
    // kMinFlashSpacing (a long perfect streak at full speed lands more than three times a
    // second); a flash that starts ends the one before it.
    bool MayFlash(Platform& platform);
    // Real seconds between the starts of two flashes: more than a third of a second, so that
    // any second holds at most three.
    static constexpr float kMinFlashSpacing = 0.35f;

    // The bar the character has to face next: the lowest of the tower not yet at rest (or
    // stopped) that is not already passing beneath the character; none before a run or once
    // every bar rests. Only it and the bars below it that are still coming to rest are drawn
    // as they are; the bars above it are hidden while they wait and drawn faded while they
    // swing ahead of their turn, so the tower reads as one stack and one bar coming.
    Platform* NextBar() const;

    // The stretch of currentPlatforms that holds every bar whose level (the height it waits,
    // swings and rests at, world metres) lies within [lowest, highest], and perhaps a bar or
    // two either side. What looks at the bars around the character asks for these instead of
    // walking a tower of thousands every frame. The whole tower when currentPlatforms was
    // filled by something other than the spawner.
    std::span<const engine::Ref<engine::GameObject>> BarsBetween(float lowest, float highest) const;

  private:
    // The clocks of a run. The game clock is the engine's scaled clock: physics steps, frames,
    // the character's jump and every bar's swing run on it, so the speed-up hurries them all
    // alike. A bar's start clock counts physics steps times its factor (1 / the mode's time
    // scale) from the moment the run was built, paused while the tower is frozen. A run's
    // whole timing plan (every start time and rest time, the bars built at the start and
    // those added later alike) is in seconds of that one start clock, and every speed in
    // degrees per second of the game clock: so the speed-up shortens the plan evenly, and a
    // bar added at time scale 2 moves, as every bar does then, at twice its planned speed in
    // real time. runClock is that start clock, kept here so a bar added during the run starts
    // where the plan says.
    float runClock = 0.0f;
    float startClockFactor = 1.0f;
    bool runClockGoing = false;
    bool towerFrozen = false;
    // New highest rests counted in the run (the speed-up's ramp).
    int risesInRun = 0;
    // The time scale after one more new highest rest.
    float RaisedTimeScale() const;

    StartClockKeeper startClocks;
    // Bars of this run placed again at the top; while there are any, currentPlatforms (with
    // an empty entry where a bar left) is the tower in order and the container is not.
    std::size_t reusedBars = 0;
    // The first entry of currentPlatforms that may still hold a bar to place again.
    std::size_t reuseCursor = 0;
    // The resting pose (world) of the mesh of each bar placed again, bottom first.
    struct LeftPlace {
        glm::vec3 position;
        glm::quat rotation;
    };
    std::vector<LeftPlace> leftPlaces;
    // The pictures of leftPlaces made so far (children of this object), in the same order.
    std::vector<engine::Ref<engine::GameObject>> leftPlacePictures;

    template <typename F>
    void ForEachPlatform(F&& f) const {
        for (std::size_t i = 0; i < ChildCount(); ++i) {
            if (Platform* platform = PlatformAt(i)) {
                f(*platform);
            }
        }
    }
    Platform* PlatformAt(std::size_t childIndex) const;
    std::size_t ChildCount() const;
    const engine::SceneTemplate* PresetTemplate(const LevelData::PlatformData& entry,
                                                bool fireballLevel);
    void RefillClusters();
    void DrawParameterCluster(std::vector<float>& cluster, float min, float max) const;
    void DrawDirectionCluster();
    PlatformValues TakeClusterValues(float speedFactor, float intervalFactor);
    Platform* CreatePlatform(const engine::SceneTemplate* tmpl, int platformIdx);
    // The oldest bar of an endless tower that is far enough below the character to be
    // placed again as the newest (out of view, out of reach, at rest); none when there is
    // no such bar yet.
    Platform* TakeReusableBar();
    Platform* ReusePlatform(Platform& bar, int platformIdx);
    // Where there is a picture, the places bars left are drawn again as they rested, so the
    // view of the whole tower at the end of a run shows every bar.
    void DrawLeftPlaces();
    // The bar at a place of the tower counted from the bottom (0 is the first bar).
    Platform* PlatformInTower(std::size_t place) const;
    // Bars built in this run: the container's plus those placed again.
    std::size_t BuiltCount() const { return ChildCount() + reusedBars; }
    void MaybeAddCurrency(Platform& platform);
    bool Running() const;
    // Bars more than disableRenderingAbovePlayerY above the character are not drawn (the
    // waiting bars would hang in the sky); only where there is a picture.
    void HideBarsAbovePlayer();
    // Whether `platform` is drawn, and with which look, for the ceiling and the next bar.
    void ShowAsItsTurnSays(Platform& platform, float ceiling, const Platform* next) const;
    // Starts HideBarsAbovePlayer's walk again from the bottom of the tower.
    void ForgetHiddenBars() { hideSettled = hideTop = hideSeen = 0; }
    // Moves nextBarCursor up past the bars that have come to rest.
    void AdvanceNextBar();
    // The faded look of the bars swinging ahead of their turn, made from the theme's bar
    // material when the run is built (where there is a picture).
    void MakeFadedMaterial();
    void ReleaseHold();

    bool firstRunGuide = false;
    bool holdingFirstBar = false;
    bool holdDone = false;
    // The character's jumps in the run when the hold began: the next one releases it.
    int jumpsAtHold = 0;
    // Index into currentPlatforms of the next bar (see NextBar).
    std::size_t nextBarCursor = 0;
    // The level of each entry of currentPlatforms (its height in the container), in the same
    // order: a tower is built upwards, so it never decreases and BarsBetween can search it.
    std::vector<float> entryLevels;
    // HideBarsAbovePlayer's walk: entries below hideSettled rest (or are fireballs or left
    // places) under the ceiling and are drawn as they will stay; entries from hideTop up
    // were hidden; entries from hideSeen up are new since the last pass.
    std::size_t hideSettled = 0;
    std::size_t hideTop = 0;
    std::size_t hideSeen = 0;
    std::shared_ptr<engine::render::Material> fadedMaterial;
    std::shared_ptr<engine::render::Material> barMaterial;
    engine::Ref<Platform> flashingBar;
    float lastFlashStart = -1.0f;  // real seconds; negative before the first flash
};

}  // namespace Kestrow::Pelloran::Level
