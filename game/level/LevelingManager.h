#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Kestrow::Pelloran::Level {

// Turns the endless run into numbered levels for the players of the "LevelingProgression"
// cohort: level n is a tower of stacksOnStart + stacksPerLevel × (n − 1) bars, each worth n
// points, and reaching its top carries the character straight into the next level. When the
// progression is off it answers the neutral values (a bar is worth 1, no perfect bonus, a
// fixed score goal every 50), so callers never need to ask whether it is on.
//
// The level number is saved under currentLevelSaveKey and survives restarts.
class LevelingManager : public engine::Component {
  public:
    static inline engine::Ref<LevelingManager> Instance;
    static constexpr std::string_view currentLevelSaveKey = "LevelingManager-currentLevelSaveKey";
    static constexpr std::string_view kCohort = "LevelingProgression";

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

    void LevelUp();
    void LevelProgress(int newValue);
    void ResetProgressBar();
    void UpdateProgressBar();
    void ShowPanel();
    void HidePanel();
    void UpdateIndicators();
    void DisableLeveling();

    void Awake() override;
    void OnDestroy() override;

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

  private:
    static constexpr int kInactivePointCount = 50;
};

}  // namespace Kestrow::Pelloran::Level
