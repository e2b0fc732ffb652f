#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/level/LevelCategory.h"
#include "game/level/LevelData.h"
#include "game/level/LevelSettings.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Kestrow::Pelloran::Level {

// Chooses the preset level to play and hands it to the run (its mode, its platforms, its
// theme), remembers which levels have been completed and reports each attempt's start, end
// and failure to analytics.
//
// Categories and levels are addressed by their positions in the level settings; the
// completion of level j of category i is a bool saved under "Pelloran_LevelComplete_i_j".
class LevelManager : public engine::Component {
  public:
    static inline engine::Ref<LevelManager> instance;

    std::shared_ptr<const LevelSettings> levelSettings;
    // A level has been selected since the scene started.
    bool activeDataSet = false;
    // The selected category and level: inside levelSettings when they came from it, else
    // copies of what was handed in.
    std::shared_ptr<const LevelCategory> ActiveCategory;
    std::shared_ptr<const LevelData> ActiveLevelData;
    // Positions in the level settings of the level being played; the level-select tile
    // sets them before it starts a level.
    int ActiveCategoryID = 0;
    int ActiveLevelID = 0;
    // Per category, per level: completed.
    std::vector<std::vector<bool>> levelsComplete;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Plays the selected level again; with none selected yet, the first level of the first
    // category.
    void StartGameWithLevelSettings();
    // Selects `data` of `category` and hands it on: reports the start, sets the run's mode,
    // gives the spawner the level (and the settings' fireball) and shows the category's
    // theme. The run controller then starts the run. When both are found in the level
    // settings, ActiveCategoryID and ActiveLevelID become their positions.
    void StartGameWithLevelSettings(const LevelCategory& category, const LevelData& data);
    // The active level was cleared: "OnLevelCompleted" the first time, the completion report
    // every time, the menus' clock, and the flag saved.
    void ActiveLevelCompleted();
    void SendLevelFailedAnalytics() const;

    // False for a position the settings do not have.
    bool GetLevelCompleted(int category, int level) const;
    // Sets the flag and saves it; a position the settings do not have is logged and ignored.
    void SaveLevelCompleted(int category, int level, bool status);
    // Every flag from the save layer (a missing one reads as not completed), shaped after the
    // level settings.
    void LoadLevelsCompleted();
    void SaveLevelsCompleted() const;

    int CategoryGetLevelCount(int category) const;
    int CategoryGetLevelCompletedCount(int category) const;
    bool CategoryGetComplete(int category) const;
    int TotalGetLevelCount() const;
    int TotalGetLevelCompletedCount() const;

    // The active level's number as analytics reports it: its position in the active
    // category's levels plus 1, or 0 when it is not among them.
    int ActiveLevelNumber() const;
    static std::string LevelCompleteKey(int category, int level);

  private:
    const std::vector<LevelCategory>& Categories() const;
    bool HasLevel(int category, int level) const;
    void Select(std::shared_ptr<const LevelCategory> category,
                std::shared_ptr<const LevelData> data);
};

}  // namespace Kestrow::Pelloran::Level
