#include "game/gameplay/GameManager.h"

#include <array>
#include <ctime>
#include <string>
#include <vector>

#include "framework/analytics/AnalyticsManager.h"
#include "framework/events/GameEventManager.h"
#include "framework/events/GameEventNames.h"
#include "framework/pooling/ObjectPool.h"
#include "framework/stats/StatManager.h"
#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/DailyTower.h"
#include "game/gameplay/DesignerField.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/RunScore.h"
#include "game/gameplay/ScoreIndicatorManager.h"
#include "game/haptics/VibrationManager.h"
#include "game/level/ChunksManager.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelingManager.h"
#include "game/themes/ThemeBuilder.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/audio/Audio.h"
#include "platform/engine/DesignerAsset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/RigidbodyConstraints.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/store/Prefs.h"
#include "platform/engine/time/Time.h"
#include "platform/publisher/PublisherSdk.h"
#include "platform/savefile/SaveFile.h"
#include "platform/savefile/StoreTransaction.h"
#include "platform/savefile/Stores.h"
#include "platform/services/Application.h"

namespace Kestrow::Pelloran::Gameplay {

namespace {

using Vibration = Haptics::VibrationManager::VibrationType;

void Vibrate(Vibration type) {
    Haptics::VibrationManager::VibrateIfPresent(type);
}

namespace Names = Framework::Events::EventNames;
using Framework::Analytics::AnalyticsManager;
using Framework::Events::GameEventArgs;
using Framework::Events::GameEventManager;
using Framework::Stats::StatManager;

constexpr std::string_view kCurrencyCohort = "Currency";
// The two payouts that are not designer rewards, reported as rewards of the currency kind
// under these names so that analytics account for every coin of the balance.
constexpr std::string_view kCurrencyRewardType = "Currency";
constexpr std::string_view kStartCurrencyReward = "StartCurrency";
constexpr std::string_view kLevelCompleteReward = "LevelComplete";
constexpr glm::vec3 kRunGravity{0.0f, -35.0f, 0.0f};  // m/s², snappier falls than Earth's
constexpr float kStepsPerSecond = 60.0f;              // physics steps per real second
constexpr int kTargetFrameRate = 60;                  // frames per second the run asks for
constexpr float kGameStartDelay = 0.001f;             // seconds
constexpr float kInterstitialResetDelay = 1.0f;       // seconds
constexpr float kInterstitialCheckDelay = 0.5f;       // seconds
constexpr float kLevelRestartDelay = 0.01f;           // seconds
constexpr float kStatSaveDelay = 0.5f;                // seconds after a game over
// A failed level's pull-out frames the character with this much room (world units, per
// dimension) so the fall stays in view.
constexpr float kFailedLevelMargin = 8.0f;
constexpr std::array kRunMilestones{1, 2, 5, 10, 25, 50, 100, 1000};

// The level progression when it is there and on; callers go on without it otherwise.
Level::LevelingManager* ActiveLeveling() {
    Level::LevelingManager* leveling = Level::LevelingManager::Instance.get();
    return leveling != nullptr && leveling->IsLevelingActive() ? leveling : nullptr;
}

// A completed progression level goes on into the next one: same run, same score.
bool LevelContinues() {
    const Level::LevelingManager* leveling = ActiveLeveling();
    return leveling != nullptr && leveling->IsStillAlive();
}

std::tm LocalTime(std::chrono::system_clock::time_point instant) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(instant);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

}  // namespace

std::chrono::system_clock::time_point GameManager::Now() {
    return nowOverride_ ? *nowOverride_ : std::chrono::system_clock::now();
}

// Passing no value puts Now() back on the system clock.
void GameManager::SetNowForTests(std::optional<std::chrono::system_clock::time_point> now) {
    nowOverride_ = now;
}

// Counts days from 0001-01-01 to the local calendar date, so the number steps up at local
// midnight: 1970-01-01 gives 719162 and the next day 719163. CheckDates() relies on consecutive
// dates differing by exactly one.
int GameManager::GetCurrentDay() {
    const std::tm local = LocalTime(Now());
    using namespace std::chrono;
    // std::tm counts years from 1900 and months from 0, hence the two corrections.
    const year_month_day date{year{local.tm_year + 1900},
                              month{static_cast<unsigned>(local.tm_mon + 1)},
                              day{static_cast<unsigned>(local.tm_mday)}};
    const year_month_day first{year{1}, month{1}, day{1}};
    return static_cast<int>((sys_days{date} - sys_days{first}).count());
}

void GameManager::LoadDesignerValues(std::string_view assetPath) {
    // The ranges the run can play. A value outside is logged and its default kept, like a
    // value of the wrong kind: a wait of 1e20 s would never end the run.
    // Waits between the run's moments: 0 is at once; past 10 s the game looks frozen.
    constexpr engine::Range<float> kWait{0.0f, 10.0f};
    // Platforms built ahead: each is a live body, and a thousand already stalls a run's start.
    constexpr engine::Range<int> kTowerPlatforms{1, 1000};
    // 0 builds no endless tower ahead of the character.
    constexpr engine::Range<int> kEndlessPlatforms{0, 1000};
    // Degrees short of rest a landing may be and still be perfect: past a tenth of the bar's
    // 180 degree swing every landing would be.
    constexpr engine::Range<float> kLenience{0.0f, 18.0f};
    // Platforms between pickups: one on every platform at most, and one in a thousand is none.
    constexpr engine::Range<int> kPickupGap{1, 1000};
    // Units above the bar: within the character's reach and the camera's view.
    constexpr engine::Range<float> kPickupHeight{0.0f, 10.0f};
    // Currency given at once: the panel shows six digits.
    constexpr engine::Range<int> kCurrency{0, 999999};
    // Seconds of game clock between advertisements: a day is never reached in one session.
    constexpr engine::Range<float> kAdvertGap{0.0f, 86400.0f};
    constexpr engine::Range<int> kRunsBeforeAdverts{0, 1000000};
    // A slowed game still moves; a hurried one still lets a tap answer a bar.
    constexpr engine::Range<float> kSlowTimeScale{0.1f, 1.0f};
    constexpr engine::Range<float> kFastTimeScale{1.0f, 4.0f};
    try {
        const engine::DesignerAsset asset = engine::DesignerAsset::Load(assetPath);
        ReadDesignerField(asset, "stopOnCollision", stopOnCollision);
        ReadDesignerField(asset, "endlessLevelNumber", endlessLevelNumber, kEndlessPlatforms);
        ReadDesignerField(asset, "PerfectJumpPrecision", PerfectJumpPrecision, kLenience);
        ReadDesignerField(asset, "levelNumber", levelNumber, kTowerPlatforms);
        ReadDesignerField(asset, "resetTime", resetTime, kWait);
        ReadDesignerField(asset, "reviveResetTime", reviveResetTime, kWait);
        ReadDesignerField(asset, "levelCompleteReviveTime", levelCompleteReviveTime, kWait);
        ReadDesignerBounds(asset, "currencyRangeMin", currencyRangeMin, "currencyRangeMax",
                           currencyRangeMax, kPickupGap, true);
        ReadDesignerField(asset, "currencyVerticalOffset", currencyVerticalOffset, kPickupHeight);
        ReadDesignerField(asset, "StartCurrency", StartCurrency, kCurrency);
        // 0 leaves the camera's own pull-out time in place.
        ReadDesignerField(asset, "levelCompleteTime", levelCompleteTime, kWait);
        ReadDesignerField(asset, "levelCompleteReward", levelCompleteReward, kCurrency);
        ReadDesignerField(asset, "interstitialMinTime", interstitialMinTime, kAdvertGap);
        ReadDesignerField(asset, "minRunsForInterstitial", minRunsForInterstitial,
                          kRunsBeforeAdverts);
        ReadDesignerField(asset, "slowTimeScale", slowTimeScale, kSlowTimeScale);
        ReadDesignerField(asset, "fastTimeScale", fastTimeScale, kFastTimeScale);
    } catch (const engine::AssetError& error) {
        engine::Log::Warning("Run values keep their defaults: {}", error.what());
    }
}

void GameManager::Awake() {
    const bool currencyCohort = publisher::PublisherSdk::GetCohort() == kCurrencyCohort;
    currencyEnabled = currencyCohort;
    challengesEnabled = currencyCohort;
    services::Application::SetTargetFrameRate(kTargetFrameRate);
    instance = this;
    chunksManager = gameObject().GetComponent<Level::ChunksManager>();
}

void GameManager::OnDestroy() {
    instance.ResetIf(this);
}

void GameManager::Start() {
    if (!chunksManager) {
        chunksManager = gameObject().GetComponent<Level::ChunksManager>();
    }
    if (engine::Prefs::GetInt("PPFirstTime", 1) == 1) {
        GameEventManager::Instance().Notify(
            Names::UpdateCurrency,
            GameEventArgs{StartCurrency, Framework::Events::EventMarkers::RewardCode});
        AnalyticsManager::RewardActivated({kCurrencyRewardType, kStartCurrencyReward},
                                          StartCurrency);
        engine::Prefs::SetInt("PPFirstTime", 0);
        engine::Prefs::Save();
    }
    CheckDates();
    if (endlessLevelNumber > 0) {
        levelNumber = endlessLevelNumber;
    }
    if (const Level::LevelingManager* leveling = ActiveLeveling()) {
        levelNumber = cachedLevelNumber = leveling->GetAmountOfStacks();
    }
    if (savefile::SaveFile::Exists("Levels")) {
        levels = savefile::SaveFile::Load("Levels", std::vector<Level::Level>{});
    }
    engine::Physics::SetGravity(kRunGravity);
    engine::Log::Info("Game manager initiated!");
    if (playerGO) {
        rb = playerGO->GetComponent<engine::Rigidbody>();
        playerStartingPosition = playerGO->transform().position();
        playerStartingRotation = playerGO->transform().rotation();
    }
    if (StatManager::InstanceExists()) {
        StatManager::Instance().SaveAllStatsAsyncDelay(0.0f);
    }
}

int GameManager::TotalRuns() {
    return StatManager::InstanceExists()
               ? StatManager::Instance().GetStatValue("TotalRuns").GetValue<int>()
               : 0;
}

// Keeps the count of days played in a row. The statistic is set on each call, while the stored
// values are written only when the last day played differs from today.
void GameManager::CheckDates() {
    const int today = GetCurrentDay();
    int last = engine::Prefs::GetInt("DayPlayLast", 0);
    int count = engine::Prefs::GetInt("DayPlayCount", 1);
    // With today 100 and a count of 3, a last day of 99 gives 4, a last day of 97 starts again at
    // 1, and 100 leaves 3. A last day later than today is treated as today, so the count stays and
    // nothing is written. Without a stored day, last is 0 and the count is 1.
    if (last < today - 1) {
        count = 1;
    } else if (last == today - 1) {
        ++count;
    } else if (last > today) {
        last = today;
    }
    if (StatManager::InstanceExists()) {
        if (Framework::Stats::Stat* days =
                StatManager::Instance().GetStatFromName("DaysPlayedInARow")) {
            days->SetStatValue(Framework::Stats::StatValue(count));
        }
    } else {
        engine::Log::Warning("No stat manager found - stats may not be saved or processed!");
    }
    if (last != today) {
        engine::Prefs::SetInt("DayPlayLast", today);
        engine::Prefs::SetInt("DayPlayCount", count);
    }
}

void GameManager::Update() {
    if (gameStarted) {
        HandleTouch();
    }
}

void GameManager::HandleTouch() {
    // A paused run's clock stands still: the overlay catches the pointer, and a tap key must
    // not jump the character behind it either.
    if (engine::Time::timeScale() <= 0.0f) {
        return;
    }
    // A tap is the pointer going down anywhere but on a control, or a key the desktop
    // treats as a tap (Space, Enter, a gamepad's A).
    const bool tapped = (engine::Input::GetPointerDown() && !engine::Input::IsPointerOverUI()) ||
                        engine::Input::GetTapKeyDown();
    if (!tapped) {
        return;
    }
    Player* player = Player::Instance.get();
    if (player == nullptr) {
        return;
    }
    engine::Log::Info("Can Jump {}", player->iCanJump);
    if (player->canJump()) {
        player->Jump();
    } else {
        player->runTimer();
    }
}

void GameManager::GameStart() {
    gameMode = GameMode::Standard;
    DailyTower::BeginRun();
    if (DailyTower::IsDailyRun() && Level::ChunksManager::instance) {
        Level::ChunksManager::instance->DrawNextCoin();
    }
    GameStartInit();
    if (CameraFollow::instance) {
        CameraFollow::instance->StartAnimationFromCurrentPosition("toGameplay");
    }
    audio::Audio::ResetPitch("Perfect");
    UpdateTimeScale(false);
}

void GameManager::DelayedGameStart() {
    Invoke("GameStart", kGameStartDelay, [this] { GameStart(); });
}

void GameManager::GameStartLevel() {
    Level::LevelManager* levelManager = Level::LevelManager::instance.get();
    // Level data already held by the spawner means the level has been chosen, so choosing it again
    // through the level manager is skipped. Without a level manager the run still starts, unlike
    // in the overload below.
    const bool handedIn = chunksManager && chunksManager->levelData;
    if (levelManager != nullptr && !handedIn) {
        levelManager->StartGameWithLevelSettings();
    }
    StartLevelRun();
}

void GameManager::GameStartLevel(const Level::LevelCategory& category,
                                 const Level::LevelData& data) {
    Level::LevelManager* levelManager = Level::LevelManager::instance.get();
    if (levelManager == nullptr) {
        engine::Log::Warning("No level manager: the level of {} does not start", category.Name);
        return;
    }
    // The selection comes before the start because the spawner is initialised and the time scale
    // is read from the level settings in StartLevelRun(). Neither step sets gameMode here; if it
    // is still Standard by then, the run counts as endless.
    levelManager->StartGameWithLevelSettings(category, data);
    StartLevelRun();
}

void GameManager::StartLevelRun() {
    DailyTower::LeaveDaily();
    GameStartInit();
    UpdateTimeScale(false);
}

void GameManager::GameStartInit() {
    clearedGame = false;
    Level::LevelingManager* leveling = ActiveLeveling();
    // A level reached alive carries the run on with its score; a preset level keeps off the
    // level bar.
    const bool keepsScore =
        leveling != nullptr && (leveling->IsStillAlive() || gameMode != GameMode::Standard);
    if (gameMode == GameMode::Standard) {
        cachedLevelNumber = levelNumber;
        // The "Score" stat sums what the run's score events bring: it holds the last endless
        // run's score (the front screen's "Last") only when every endless run starts it
        // afresh. Preset levels raise no score events, so they leave the last endless run's.
        if (!keepsScore) {
            GameEventManager::Instance().Notify(
                Names::OnScoreIncrease,
                GameEventArgs{0, Framework::Events::EventMarkers::ResetCode});
        }
        GameEventManager::Instance().Notify(Names::OnGameStart);
    }
    if (!keepsScore) {
        if (RunScore* runScore = RunScore::instance.get()) {
            runScore->Reset();
        }
        if (leveling != nullptr) {
            leveling->ShowPanel();
        }
    }
    Level::ChunksManager* chunks = chunksManager.get();
    if (playerGO) {
        playerGO->transform().SetPosition(playerStartingPosition);
        playerGO->transform().SetRotation(playerStartingRotation);
        rb = playerGO->GetComponent<engine::Rigidbody>();
    }
    if (Player::Instance) {
        Player::Instance->ResetAnimation();
    }
    if (chunks != nullptr) {
        chunks->InitValues();
        chunks->StartGame();
    }
    if (rb) {
        rb->SetConstraints(engine::RigidbodyConstraints::FreezePositionX |
                           engine::RigidbodyConstraints::FreezePositionZ |
                           engine::RigidbodyConstraints::FreezeRotation);
    }
    gameStarted = true;
    if (Player::Instance) {
        Player::Instance->StartGame();
    }
    publisher::PublisherSdk::GameStarted();
    if (Level::LevelingManager* progression = Level::LevelingManager::Instance.get()) {
        progression->SetStillAlive(true);
    }
}

// In the slow and fast modes the level settings win over this manager's own values, which serve
// when there is no level manager or it has no settings. Every other mode runs at normal speed.
float GameManager::GetTimeScaleMode() const {
    const Level::LevelManager* levelManager = Level::LevelManager::instance.get();
    const Level::LevelSettings* settings =
        levelManager != nullptr ? levelManager->levelSettings.get() : nullptr;
    switch (gameMode) {
        case GameMode::SlowMotion:
            return settings != nullptr ? settings->slowTimeScale : slowTimeScale;
        case GameMode::HighSpeed:
            return settings != nullptr ? settings->fastTimeScale : fastTimeScale;
        default:
            return 1.0f;
    }
}

// The inverse of the current time scale: 0.5 gives 2. A stopped clock gives 0 instead of dividing
// by zero.
float GameManager::GetTimeMod() const {
    const float scale = engine::Time::timeScale();
    return scale > 0.0f ? 1.0f / scale : 0.0f;
}

void GameManager::UpdateTimeScale(bool menu) {
    const float x = GetTimeScaleMode();
    // Slow motion shortens the step along with the clock: at 0.5 it is 0.5/60 game seconds, still
    // 60 steps per real second. At 1.5 the step stays at 1/60, so physics is not made coarser and
    // runs 90 steps per real second.
    engine::Time::SetFixedDeltaTime(x < 1.0f ? x / kStepsPerSecond : 1.0f / kStepsPerSecond);
    // A menu runs at normal speed, while the step length above still follows the mode.
    engine::Time::SetTimeScale(menu ? 1.0f : x);
}

void GameManager::SetFrozen(bool frozen) {
    if (chunksManager) {
        chunksManager->SetFrozen(frozen);
    }
}

void GameManager::GameOver(bool instant) {
    if (Player::Instance) {
        Player::Instance->DisablePlayer();
    }
    Level::ChunksManager* chunks = chunksManager.get();
    if (chunks != nullptr) {
        chunks->GameOver();
    }
    // A completed level with the character standing: the run goes on into the next level,
    // so nothing of a run's end (scores, statistics, the pull-out) happens.
    if (LevelContinues()) {
        gameStarted = false;
        return;
    }
    gameStarted = false;
    const int score = RunScore::instance ? RunScore::instance->Score() : 0;
    publisher::PublisherSdk::GameFinished(score);
    if (gameMode == GameMode::Standard) {
        // A daily run is measured against the best on its own tower.
        endOfRun_.emplace(score, DailyTower::IsDailyRun()
                                     ? DailyTower::RunBest()
                                     : engine::Prefs::GetInt(RunScore::kHighScoreKey, 0));
        WriteRunEnd(score);
        OnAddTotalRunCounter(TotalRuns());
        if (StatManager::InstanceExists()) {
            StatManager::Instance().SaveAllStatsAsyncDelay(kStatSaveDelay);
        }
        if (!instant) {
            Vibrate(Vibration::Heavy);
        }
        if (instant) {
            unhideButton();
        } else if (CameraFollow::instance) {
            CameraFollow::instance->moveOut(
                chunks != nullptr ? chunks->calculateContainerBoundsEndless() : engine::Bounds{},
                0.0f);
        } else {
            unhideButton();
        }
        FinishGameOver();
        return;
    }
    if (clearedGame) {
        audio::Audio::Play(Themes::ThemeBuilder::ThemeString("theme{X}Cheer"));
    } else if (CameraFollow::instance && Player::Instance) {
        engine::Bounds around = CharacterBounds();
        around.extents += glm::vec3(kFailedLevelMargin * 0.5f);
        CameraFollow::instance->moveOut(around, 0.0f);
    } else {
        unhideButton();
    }
    if (!clearedGame) {
        if (const Level::LevelManager* levelManager = Level::LevelManager::instance.get()) {
            levelManager->SendLevelFailedAnalytics();
        }
    }
    if (!instant) {
        Vibrate(clearedGame ? Vibration::Success : Vibration::Heavy);
    }
    FinishGameOver();
}

// A daily run keeps its own best and leaves the ordinary tower's records as they were (see
// DailyTower for why).
void GameManager::WriteEndlessScores(int score) {
    if (DailyTower::IsDailyRun()) {
        DailyTower::RecordScore(score);
        return;
    }
    RunScore::WriteEndlessScores(score);
}

// The scores and the statistics of one run's end land in both stores together or not at
// all, so a kill can never leave the run counted in one and missing from the other. The stats
// are written here as well as by the delayed save the run's end still schedules: that one
// runs on the worker thread, outside any batch.
void GameManager::WriteRunEnd(int score) {
    {
        savefile::StoreTransaction runEnd;
        WriteEndlessScores(score);
        RaiseRunStats(score);
        if (StatManager::InstanceExists()) {
            StatManager::Instance().SaveAllStats(false);
        }
    }
    savefile::Stores::RunEnded();
}

void GameManager::RaiseRunStats(int score) {
    GameEventManager& bus = GameEventManager::Instance();
    Player* player = Player::Instance.get();
    bus.Notify(Names::UpdateJumps, GameEventArgs{player != nullptr ? player->jumpCount : 0});
    bus.Notify(Names::UpdatePerfectJumps,
               GameEventArgs{player != nullptr ? player->perfectJumpCount : 0});
    // The score records among the statistics (the top score the menu's card shows, the
    // averages, today's best) are the ordinary tower's, as are the preferences' ones.
    bus.Notify(DailyTower::IsDailyRun() ? Names::UpdateDailyScore : Names::UpdateScore,
               GameEventArgs{score});
    bus.Notify(Names::UpdateCurrency, GameEventArgs{player != nullptr ? player->currencyCount : 0});
    bus.Notify(Names::UpdateRuns, GameEventArgs{1});
    bus.Notify(Names::OnDeath);
}

void GameManager::FinishGameOver() {
    if (Level::LevelingManager* leveling = Level::LevelingManager::Instance.get()) {
        leveling->ResetProgressBar();
    }
    UpdateTimeScale(false);
}

void GameManager::OnAddTotalRunCounter(int runStat) {
    for (const int milestone : kRunMilestones) {
        // Only an exact match is reported: a total of 10 sends "RunsPlayed:10", while 11 sends
        // nothing.
        if (runStat == milestone) {
            analytics::AnalyticsService::DesignEvent("RunsPlayed:" + std::to_string(runStat));
            return;
        }
    }
}

void GameManager::runCompleted() {
    clearedGame = true;
    Level::LevelingManager* leveling = ActiveLeveling();
    if (leveling != nullptr && gameMode == GameMode::Standard) {
        leveling->LevelUp();
        if (Player::Instance) {
            Player::Instance->DisableFeverMode();
        }
        levelNumber = leveling->GetAmountOfStacks();
        ShowFireworks();
    } else {
        ++levelNumber;
        if (Level::LevelingManager* progression = Level::LevelingManager::Instance.get()) {
            progression->SetStillAlive(false);
        }
        ShowFireworks();
        savefile::SaveFile::Save("CurrentLevel", levelNumber);
    }
    Level::LevelManager* levelManager =
        gameMode != GameMode::Standard ? Level::LevelManager::instance.get() : nullptr;
    if (levelManager != nullptr &&
        !levelManager->GetLevelCompleted(levelManager->ActiveCategoryID,
                                         levelManager->ActiveLevelID) &&
        CurrencyEnabled()) {
        PayLevelReward();
    }
    if (levelManager != nullptr) {
        levelManager->ActiveLevelCompleted();
    }
    audio::Audio::Play("ScoreIndicatorHighscore");
    if (CameraFollow::instance && Player::Instance) {
        CameraFollow::instance->moveOut(CharacterBounds(), levelCompleteTime);
    }
    if (Player::Instance) {
        Player::Instance->RunFinished();
    }
    GameOver(false);
    if (StatManager::InstanceExists()) {
        StatManager::Instance().SaveAllStatsAsyncDelay(kStatSaveDelay);
    }
}

void GameManager::ShowFireworks() {
    if (!fireworks || !CameraFollow::instance) {
        return;
    }
    // A child of the camera keeps its own place in the view while the camera pulls out.
    engine::GameObject& camera = CameraFollow::instance->gameObject();
    if (!fireworksPool_ || &fireworksPool_->gameObject() != &camera ||
        fireworksPool_->targetObject != fireworks) {
        auto& pool = camera.AddComponent<Framework::Pooling::ObjectPool>();
        pool.targetObject = fireworks;
        pool.parentObject = &camera;
        // The one copy waits for the next level however long it takes.
        pool.allowDeactivation = false;
        fireworksPool_ = &pool;
    }
    fireworksPool_->GetInactiveObjectToSpawn();
}

void GameManager::PayLevelReward() {
    const int pickedUp = Player::Instance ? Player::Instance->currencyCount : 0;
    GameEventManager::Instance().Notify(
        Names::UpdateCurrency,
        GameEventArgs{levelCompleteReward + pickedUp, Framework::Events::EventMarkers::RewardCode});
    // A level raises no death, so its pickups are reported here, where they are paid.
    AnalyticsManager::RewardActivated({kCurrencyRewardType, kLevelCompleteReward},
                                      levelCompleteReward);
    AnalyticsManager::RunFinished(pickedUp);
    if (StatManager::InstanceExists()) {
        StatManager::Instance().SaveAllStatsAsyncDelay(0.0f);
    }
}

void GameManager::exitRun() {
    if (CameraFollow::instance) {
        CameraFollow::instance->StopMoves();
    }
    // A failed level may be waiting to start again (or to reset); quitting ends it for good.
    CancelInvoke("restartLevel");
    CancelInvoke("doReset");
    forceQuit = true;
    // A level given up is not a level reached alive: the menu comes back instead of the next
    // level starting.
    if (Level::LevelingManager* leveling = Level::LevelingManager::Instance.get()) {
        leveling->SetStillAlive(false);
    }
    if (Player::Instance) {
        Player::Instance->DisablePlayer();
    }
    gameStarted = false;
    engine::Time::SetTimeScale(1.0f);
    if (chunksManager) {
        chunksManager->GameOver();
    }
    doReset();
}

// A reset time of zero resets within this call; otherwise the reset waits under the name
// "doReset", which lets exitRun() cancel it.
void GameManager::unhideButton() {
    if (resetTime == 0.0f) {
        doReset();
    } else {
        Invoke("doReset", resetTime, [this] { doReset(); });
    }
}

// Needs enough runs, an available ad and enough time since the last one. As lastInterstitialTime
// starts at 0, the default of 30 seconds also holds back the first ad after launch.
bool GameManager::interstitialCheck() const {
    return TotalRuns() >= minRunsForInterstitial &&
           publisher::PublisherSdk::IsInterstitialAvailable() &&
           engine::Time::time() - lastInterstitialTime >= interstitialMinTime;
}

// Starts the waiting time anew, but only once the previous one has passed.
void GameManager::doInterstitialCheck() {
    if (engine::Time::time() - lastInterstitialTime >= interstitialMinTime) {
        lastInterstitialTime = engine::Time::time();
    }
}

engine::Bounds GameManager::CharacterBounds() {
    Player* player = Player::Instance.get();
    if (player == nullptr) {
        return engine::Bounds{};
    }
    // The character as drawn: every mesh of its model; a character without one, its collider.
    std::vector<engine::render::MeshRenderer*> meshes;
    player->gameObject().GetComponentsInChildren(meshes);
    if (!meshes.empty()) {
        // The box starts from a real mesh and grows by the others, so it spans nothing but the
        // model; including the first mesh twice changes nothing.
        engine::Bounds around = meshes.front()->bounds();
        for (const engine::render::MeshRenderer* mesh : meshes) {
            around.Encapsulate(mesh->bounds());
        }
        return around;
    }
    if (player->c) {
        return player->c->bounds();
    }
    // With neither mesh nor collider, a box of zero size still gives the camera the character's
    // position.
    return engine::Bounds{player->transform().position(), glm::vec3(0.0f)};
}

void GameManager::doReset() {
    if (clearedGame || gameMode == GameMode::Standard || forceQuit) {
        // No advertisement between two levels of one run.
        if (!interstitialCheck() || LevelContinues()) {
            delayedReset();
        } else {
            Invoke("delayedReset", kInterstitialResetDelay, [this] { delayedReset(); });
            Invoke("doInterstitialCheck", kInterstitialCheckDelay,
                   [this] { doInterstitialCheck(); });
        }
        return;
    }
    if (chunksManager) {
        chunksManager->removeOldRun();
    }
    Invoke("restartLevel", kLevelRestartDelay, [this] { restartLevel(); });
}

void GameManager::delayedReset() {
    clearedGame = false;
    forceQuit = false;
    if (chunksManager) {
        chunksManager->removeOldRun();
    }
    if (CameraFollow::instance) {
        CameraFollow::instance->resetDistance();
    }
    // The high-score screen weighs the run's score (0) against the best it had to beat (1). A
    // preset level or a run given up has neither and carries the single 1, which it hands on.
    const GameEventArgs end =
        endOfRun_ ? GameEventArgs{endOfRun_->first, endOfRun_->second} : GameEventArgs{1};
    endOfRun_.reset();
    GameEventManager::Instance().NotifyWithPriority(Names::OnGameEnd, end, true);
    if (Level::LevelingManager* leveling = Level::LevelingManager::Instance.get()) {
        leveling->UpdateIndicators();
    }
    if (ScoreIndicatorManager::InstanceExists()) {
        ScoreIndicatorManager::Instance().OnEnd();
    }
}

void GameManager::restartLevel() {
    if (CameraFollow::instance) {
        CameraFollow::instance->resetDistance();
    }
    // Called without arguments, this replays the level that is already selected.
    GameStartLevel();
}

}  // namespace Kestrow::Pelloran::Gameplay
