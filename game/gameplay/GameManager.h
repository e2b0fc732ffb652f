#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "game/level/GameMode.h"
#include "game/level/Level.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneTemplate.h"
#include "platform/engine/math/Bounds.h"

namespace engine {
class Rigidbody;
}

namespace Kestrow::Pelloran::Level {
class ChunksManager;
struct LevelCategory;
struct LevelData;
}  // namespace Kestrow::Pelloran::Level

namespace Kestrow::Framework::Pooling {
class ObjectPool;
}

namespace Kestrow::Pelloran::Gameplay {

// The hub of a run: reads the tap, starts, ends and resets runs, writes the end-of-run scores.
class GameManager : public engine::Component {
  public:
    static inline engine::Ref<GameManager> instance;

    // Time scales of the preset modes where there are no level settings.
    static constexpr float kDefaultSlowTimeScale = 0.5f;
    static constexpr float kDefaultFastTimeScale = 1.5f;

    engine::Ref<engine::GameObject> playerGO;
    bool platformsShouldFall = false;
    bool stopOnCollision = true;
    int endlessLevelNumber = 0;
    float PerfectJumpPrecision = 0.025f;  // degrees
    int levelNumber = 100;
    int cachedLevelNumber = 0;
    bool gameStarted = false;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<Level::ChunksManager> chunksManager;
    glm::vec3 playerStartingPosition{0.0f};
    glm::quat playerStartingRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float resetTime = 2.0f;                // seconds
    float reviveResetTime = 3.0f;          // seconds
    float levelCompleteReviveTime = 0.5f;  // seconds
    bool challengesEnabled = false;
    bool currencyEnabled = false;
    int currencyRangeMin = 5;
    int currencyRangeMax = 8;
    std::shared_ptr<const engine::SceneTemplate> currencyObject;
    float currencyVerticalOffset = 2.5f;
    int StartCurrency = 75;
    GameMode gameMode = GameMode::Standard;
    std::shared_ptr<const engine::SceneTemplate> fireworks;
    float levelCompleteTime = 5.0f;  // seconds
    int levelCompleteReward = 20;
    bool clearedGame = false;
    bool forceQuit = false;
    float lastInterstitialTime = 0.0f;  // seconds of game clock
    float interstitialMinTime = 30.0f;  // seconds of game clock
    int minRunsForInterstitial = 5;
    float slowTimeScale = kDefaultSlowTimeScale;
    float fastTimeScale = kDefaultFastTimeScale;
    // Level records from the save file ("Levels"), read at start; nothing writes them.
    std::vector<Level::Level> levels;

    // Reads "run.json"; a bad field keeps its default with one log
    // line naming file and field.
    void LoadDesignerValues(std::string_view assetPath);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void GameStart();
    void DelayedGameStart();
    // Starts the level the level manager has selected (again); a level already handed to
    // the spawner is played as it is.
    void GameStartLevel();
    // Selects `data` of `category` through the level manager and starts it.
    void GameStartLevel(const Level::LevelCategory& category, const Level::LevelData& data);
    void GameStartInit();
    void UpdateTimeScale(bool menu);
    float GetTimeScaleMode() const;
    float GetTimeMod() const;
    void GameOver(bool instant);
    void runCompleted();
    void exitRun();
    void unhideButton();
    void doReset();
    void delayedReset();
    void restartLevel();
    bool interstitialCheck() const;
    void SetFrozen(bool frozen);
    bool isGameStarted() const { return gameStarted; }
    bool isEndless() const { return gameMode == GameMode::Standard; }
    bool CurrencyEnabled() const { return currencyEnabled && currencyObject != nullptr; }
    static void CheckDates();
    // Writes the end-of-run scores of an endless run and sends its "Score:N" milestone; the
    // score's owner (RunScore) keeps the keys and the rules.
    void WriteEndlessScores(int score);
    static int GetCurrentDay();
    static void OnAddTotalRunCounter(int runStat);

    // The clock the day tracking reads; tests fix it.
    static std::chrono::system_clock::time_point Now();
    static void SetNowForTests(std::optional<std::chrono::system_clock::time_point> now);

    // What the camera frames around the character at the end of a level: its model as drawn
    // (every mesh under it), or its collider when it has no model.
    static engine::Bounds CharacterBounds();

  private:
    void HandleTouch();
    void WriteRunEnd(int score);
    void RaiseRunStats(int score);
    void FinishGameOver();
    // What a preset level's start shares, once the level has been chosen.
    void StartLevelRun();
    // The first completion of a preset level pays its reward.
    void PayLevelReward();
    // The `fireworks` celebration, in front of the camera; nothing without a template. One
    // copy is made, on the camera, and played again by each later celebration once put away.
    void ShowFireworks();
    void doInterstitialCheck();
    // "TotalRuns" from the statistics, 0 while they are absent.
    static int TotalRuns();

    engine::Ref<Framework::Pooling::ObjectPool> fireworksPool_;
    static inline std::optional<std::chrono::system_clock::time_point> nowOverride_;
    // The endless run that ended last: its score and the best it had to beat, until the
    // end-of-run chain has carried them.
    std::optional<std::pair<int, int>> endOfRun_;
};

}  // namespace Kestrow::Pelloran::Gameplay
