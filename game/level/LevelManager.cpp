/*
 * Selects a preset level, passes it to the run, the spawner and the theme builder, and keeps the
 * completion flags. Both ways of starting a level end in Select, which stores the active pair and
 * then distributes it. Start shapes the flags after the level settings, so levelSettings must be
 * set before then. Finishing a level goes through ActiveLevelCompleted, which uses the active
 * positions, not the active pair, to find the flag to set and save.
 */
#include "game/level/LevelManager.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "framework/events/GameEventManager.h"
#include "framework/events/GameEventNames.h"
#include "framework/saving/SaveManager.h"
#include "game/gameplay/GameManager.h"
#include "game/level/ChunksManager.h"
#include "game/themes/ThemeBuilder.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/Log.h"

namespace Kestrow::Pelloran::Level {

namespace {

using analytics::AnalyticsService;
using analytics::ProgressionStatus;
using Framework::Saving::SaveManager;

constexpr std::string_view kLevelCompleteKeyPrefix = "Pelloran_LevelComplete_";

// Callers keep a reference to the result, so the empty list has to be static rather than a
// temporary.
const std::vector<LevelCategory>& NoCategories() {
    static const std::vector<LevelCategory> none;
    return none;
}

// The position of `item` (by identity) in `items`, or none.
template <typename T>
std::optional<std::size_t> PositionOf(const std::vector<T>& items, const T& item) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Addresses are compared, not contents, so two levels with identical platforms stay
        // distinct and a copy is never found.
        if (&items[i] == &item) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace

void LevelManager::Awake() {
    instance = this;
}

void LevelManager::Start() {
    LoadLevelsCompleted();
}

void LevelManager::OnDestroy() {
    instance.ResetIf(this);
}

// Category 1, level 3 gives "Pelloran_LevelComplete_1_3". Loading and saving must both build keys
// here; changing the format or reordering levels detaches saved flags from their levels.
std::string LevelManager::LevelCompleteKey(int category, int level) {
    return std::string(kLevelCompleteKeyPrefix) + std::to_string(category) + "_" +
           std::to_string(level);
}

const std::vector<LevelCategory>& LevelManager::Categories() const {
    return levelSettings ? levelSettings->LevelCategories : NoCategories();
}

// Tests against the shape of levelsComplete, not the settings, so no position is known until the
// flags have been loaded. The category test must come first because the level test indexes with
// it.
bool LevelManager::HasLevel(int category, int level) const {
    return category >= 0 && static_cast<std::size_t>(category) < levelsComplete.size() &&
           level >= 0 &&
           static_cast<std::size_t>(level) <
               levelsComplete[static_cast<std::size_t>(category)].size();
}

void LevelManager::StartGameWithLevelSettings() {
    if (activeDataSet && ActiveCategory && ActiveLevelData) {
        // Held here, so the selection may replace the active pair while it is read.
        Select(ActiveCategory, ActiveLevelData);
        return;
    }
    const std::vector<LevelCategory>& categories = Categories();
    // Only the first category is tried; later ones are not searched when it has no levels.
    if (categories.empty() || categories.front().Levels.empty()) {
        engine::Log::Warning("No preset level to start: the level settings hold none");
        return;
    }
    StartGameWithLevelSettings(categories.front(), categories.front().Levels.front());
}

// Decides how the pair is owned before selecting it. A category from the settings gets a pointer
// that shares ownership of the whole settings object, so it stays valid for as long as it is
// selected.
void LevelManager::StartGameWithLevelSettings(const LevelCategory& category,
                                              const LevelData& data) {
    const std::optional<std::size_t> categoryPosition = PositionOf(Categories(), category);
    // Inside the shared settings the pair is kept by reference to them; anything else is
    // copied, so the caller's objects may go.
    std::shared_ptr<const LevelCategory> held =
        categoryPosition ? std::shared_ptr<const LevelCategory>(levelSettings, &category)
                         : std::make_shared<const LevelCategory>(category);
    // Searched in the caller's category rather than in held, because a copied category has its
    // levels at other addresses. The index found is valid in both.
    const std::optional<std::size_t> levelPosition = PositionOf(category.Levels, data);
    // A level found in the category shares ownership with held, so it keeps the category alive,
    // and ActiveLevelNumber can still find it by address.
    std::shared_ptr<const LevelData> level =
        levelPosition ? std::shared_ptr<const LevelData>(held, &held->Levels[*levelPosition])
                      : std::make_shared<const LevelData>(data);
    // Both must be found: a level of a copied category has an index, but no position in the
    // settings, so the active positions stay as they were.
    if (categoryPosition && levelPosition) {
        ActiveCategoryID = static_cast<int>(*categoryPosition);
        ActiveLevelID = static_cast<int>(*levelPosition);
    }
    Select(std::move(held), std::move(level));
}

void LevelManager::Select(std::shared_ptr<const LevelCategory> category,
                          std::shared_ptr<const LevelData> data) {
    activeDataSet = true;
    // The pair is stored before the report below, since ActiveLevelNumber reads it.
    ActiveCategory = std::move(category);
    ActiveLevelData = std::move(data);
    AnalyticsService::ProgressionEvent(ProgressionStatus::Start, ActiveCategory->Name,
                                       std::to_string(ActiveLevelNumber()));
    // The run, the spawner and the theme builder are each optional; one that is absent is skipped
    // and the others still get their part.
    if (Gameplay::GameManager* run = Gameplay::GameManager::instance.get()) {
        run->gameMode = ActiveCategory->Mode;
    }
    if (ChunksManager* spawner = ChunksManager::instance.get()) {
        spawner->levelData = ActiveLevelData;
        // Without a fireball in the settings, the spawner keeps the one it has.
        if (levelSettings && levelSettings->fireball) {
            spawner->fireball = levelSettings->fireball;
        }
    }
    if (Themes::ThemeBuilder* builder = Themes::ThemeBuilder::instance.get()) {
        builder->setTheme(ActiveCategory->Theme);
    }
}

// The third level of the active category gives 3. A level that was copied in on its own is not
// found by address and gives 0.
int LevelManager::ActiveLevelNumber() const {
    if (!ActiveCategory || !ActiveLevelData) {
        return 0;
    }
    const std::optional<std::size_t> position =
        PositionOf(ActiveCategory->Levels, *ActiveLevelData);
    return position ? static_cast<int>(*position) + 1 : 0;
}

void LevelManager::ActiveLevelCompleted() {
    // Must run before SaveLevelCompleted below sets the flag; afterwards every completion would
    // look like a repeat and the event would not be sent.
    if (!GetLevelCompleted(ActiveCategoryID, ActiveLevelID)) {
        Framework::Events::GameEventManager::Instance().Notify(
            Framework::Events::EventNames::OnLevelCompleted, Framework::Events::GameEventArgs{1});
    }
    if (ActiveCategory) {
        AnalyticsService::ProgressionEvent(ProgressionStatus::Complete, ActiveCategory->Name,
                                           std::to_string(ActiveLevelNumber()));
    } else {
        engine::Log::Warning("A level was completed with none selected; nothing to report");
    }
    if (Gameplay::GameManager* run = Gameplay::GameManager::instance.get()) {
        run->UpdateTimeScale(true);
    }
    SaveLevelCompleted(ActiveCategoryID, ActiveLevelID, true);
}

void LevelManager::SendLevelFailedAnalytics() const {
    if (!ActiveCategory) {
        engine::Log::Warning("A level was failed with none selected; nothing to report");
        return;
    }
    AnalyticsService::ProgressionEvent(ProgressionStatus::Fail, ActiveCategory->Name,
                                       std::to_string(ActiveLevelNumber()));
}

// HasLevel runs first and guards the two unchecked index operations.
bool LevelManager::GetLevelCompleted(int category, int level) const {
    return HasLevel(category, level) &&
           levelsComplete[static_cast<std::size_t>(category)][static_cast<std::size_t>(level)];
}

// Updates the flag in memory and its saved copy together, so no later SaveLevelsCompleted is
// needed for it.
void LevelManager::SaveLevelCompleted(int category, int level, bool status) {
    if (!HasLevel(category, level)) {
        engine::Log::Warning("No level {} in category {}; its completion is not kept", level,
                             category);
        return;
    }
    levelsComplete[static_cast<std::size_t>(category)][static_cast<std::size_t>(level)] = status;
    SaveManager::Save(status, LevelCompleteKey(category, level));
}

// Discards the flags in memory and rebuilds them, one list per category and one flag per level.
// Without settings the result is empty, and HasLevel then rejects every position.
void LevelManager::LoadLevelsCompleted() {
    const std::vector<LevelCategory>& categories = Categories();
    levelsComplete.assign(categories.size(), {});
    for (std::size_t i = 0; i < categories.size(); ++i) {
        std::vector<bool>& flags = levelsComplete[i];
        flags.assign(categories[i].Levels.size(), false);
        for (std::size_t j = 0; j < flags.size(); ++j) {
            flags[j] =
                SaveManager::Load<bool>(LevelCompleteKey(static_cast<int>(i), static_cast<int>(j)));
        }
    }
}

void LevelManager::SaveLevelsCompleted() const {
    for (std::size_t i = 0; i < levelsComplete.size(); ++i) {
        for (std::size_t j = 0; j < levelsComplete[i].size(); ++j) {
            // Indexing a vector of bool may yield a proxy object in some standard libraries; the
            // cast makes sure a plain bool is saved.
            SaveManager::Save(static_cast<bool>(levelsComplete[i][j]),
                              LevelCompleteKey(static_cast<int>(i), static_cast<int>(j)));
        }
    }
}

// Counts come from the settings, while completed counts come from the loaded flags, so the two
// agree only after LoadLevelsCompleted.
int LevelManager::CategoryGetLevelCount(int category) const {
    const std::vector<LevelCategory>& categories = Categories();
    if (category < 0 || static_cast<std::size_t>(category) >= categories.size()) {
        return 0;
    }
    return static_cast<int>(categories[static_cast<std::size_t>(category)].Levels.size());
}

int LevelManager::CategoryGetLevelCompletedCount(int category) const {
    if (category < 0 || static_cast<std::size_t>(category) >= levelsComplete.size()) {
        return 0;
    }
    const std::vector<bool>& flags = levelsComplete[static_cast<std::size_t>(category)];
    return static_cast<int>(std::count(flags.begin(), flags.end(), true));
}

// 3 completed of 3 is complete, 2 of 3 is not. A category without levels compares 0 with 0 and
// counts as complete.
bool LevelManager::CategoryGetComplete(int category) const {
    return CategoryGetLevelCompletedCount(category) >= CategoryGetLevelCount(category);
}

int LevelManager::TotalGetLevelCount() const {
    int total = 0;
    for (std::size_t i = 0; i < Categories().size(); ++i) {
        total += CategoryGetLevelCount(static_cast<int>(i));
    }
    return total;
}

// Sums over the loaded flags: categories with 2 and 3 completed levels give 5, and before loading
// the total is 0.
int LevelManager::TotalGetLevelCompletedCount() const {
    int total = 0;
    for (std::size_t i = 0; i < levelsComplete.size(); ++i) {
        total += CategoryGetLevelCompletedCount(static_cast<int>(i));
    }
    return total;
}

}  // namespace Kestrow::Pelloran::Level
