#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/events/EventSubscription.h"
#include "framework/events/GameEventArgs.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {
class Slider;
class Text;
}  // namespace engine::ui

namespace tween {
class TweenAnimation;
}  // namespace tween

namespace analytics {
enum class ProgressionStatus;
}  // namespace analytics

namespace Kestrow::Pelloran::Gameplay {
class ScoreIndicatorOffset;
}  // namespace Kestrow::Pelloran::Gameplay

namespace Kestrow::Pelloran::Level {

// Turns the endless run into numbered levels for the players of the "LevelingProgression"
// cohort: level n is a tower of stacksOnStart + stacksPerLevel × (n − 1) bars, each worth n
// points, and reaching its top carries the character straight into the next level. When the
// progression is off it answers the neutral values (a bar is worth 1, no perfect bonus, a
// fixed score goal every 50), so callers never need to ask whether it is on.
//
// The level number is saved under currentLevelSaveKey and survives restarts. Every level
// played is reported to analytics as a "Leveling" progression: started, completed, failed.
class LevelingManager : public engine::Component {
  public:
    static inline engine::Ref<LevelingManager> Instance;
    static constexpr std::string_view currentLevelSaveKey = "LevelingManager-currentLevelSaveKey";
    static constexpr std::string_view kCohort = "LevelingProgression";
    // The progression's name in the analytics file; the level number is its second part.
    static constexpr std::string_view kAnalyticsProgression = "Leveling";

    bool IsLevelingActive() const { return levelingActive; }
    // The character came through the last level alive and the run goes on into the next.
    bool IsStillAlive() const { return stillAlive && levelingActive; }
    void SetStillAlive(bool value) { stillAlive = value; }
    // Points a bar is worth.
    int BaseScore() const { return levelingActive ? currentLevel : 1; }
    // Added on top of a perfect landing's stage bonus.
    int PerfectJumpScore() const { return levelingActive ? currentLevel - 1 : 0; }
    // Bars of the level being played.
    int GetAmountOfStacks() const;
    // The score markers' fixed-goal step.
    int GetPointCount() const;

    // The level's top was reached: the next level's number, saved, and the flourish.
    void LevelUp();
    // The bar glides to `newValue` bars landed over increaseDuration.
    void LevelProgress(int newValue);
    void ResetProgressBar();
    // A continued level starts: the bar empty, ranged to the new tower, the numbers moved on.
    void UpdateProgressBar();
    // The panel comes in and pushes objectsToMove aside by distanceToMove.
    void ShowPanel();
    // The panel leaves and objectsToMove go back to their places.
    void HidePanel();
    // A level's continuation starts the next tower from the score reached: a marker standing
    // less than levelUpResetRange above it would be passed at once, so it is put away.
    void UpdateIndicators();
    void DisableLeveling();

    // Reads "leveling.json"; a bad field keeps its default with one log line naming file and
    // field.
    void LoadDesignerValues(std::string_view assetPath);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The bar's value as it is drawn now (between landings it glides).
    float ShownProgress() const;

    // Designer fields.
    bool levelingActive = false;
    bool stillAlive = false;
    int currentLevel = 1;
    int stacksOnStart = 5;
    int stacksPerLevel = 2;
    float distanceToMove = 50.0f;
    float increaseDuration = 0.1f;  // seconds
    int pointsPerLevel = 25;
    int levelUpResetRange = 10;

    // The scene's pieces of the bar. The panel slides in and out by its animations played
    // forwards and backwards; the flourish plays once from its start at each level-up and
    // rests invisible at both ends.
    engine::Ref<engine::GameObject> progressBarParent;
    engine::Ref<engine::ui::Text> currentLevelText;
    engine::Ref<engine::ui::Text> nextLevelText;
    engine::Ref<engine::ui::Slider> levelSlider;
    std::vector<engine::Ref<tween::TweenAnimation>> panelAnimation;
    std::vector<engine::Ref<tween::TweenAnimation>> levelupCircleAnimation;
    // The score markers' floating labels: they stand where the bar comes in.
    std::vector<engine::Ref<Gameplay::ScoreIndicatorOffset>> objectsToMove;

  private:
    static constexpr int kInactivePointCount = 50;

    using Args = Framework::Events::GameEventArgs;
    void OnLevelStart(const void* sender, const Args& args);
    void OnDeath(const void* sender, const Args& args);
    void SendProgression(analytics::ProgressionStatus status, int level);

    void AnimateBarTo(float target);
    void SetBarValue(float value);
    void RefreshTexts();
    // Seconds until the panel's leave has played out.
    float PanelLeaveSeconds() const;
    void PushAside(float offset);

    float barStart_ = 0.0f;
    float barTarget_ = 0.0f;
    float barTime_ = 0.0f;
    bool barMoving_ = false;
    // What the analytics event carries, kept so that a level's events never allocate in play.
    std::string levelName_;
    Framework::Events::EventSubscription levelStart_;
    Framework::Events::EventSubscription death_;
};

}  // namespace Kestrow::Pelloran::Level
