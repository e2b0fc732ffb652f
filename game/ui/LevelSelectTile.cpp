/*
 * Keeps one tile's number, background colour and checkmark in step with the completion state held
 * by LevelManager, and turns a tap into a delayed level start. Init fills in the ids and the
 * category before Activate draws anything; later enables go through Activate again. StartLevel
 * sets the screen's exit in motion and queues InvokeStartLevel, which hands the level to
 * GameManager.
 */
#include "game/ui/LevelSelectTile.h"

#include <cstddef>
#include <string>
#include <vector>

#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/themes/ThemeBuilder.h"
#include "game/ui/CurrencyPanel.h"
#include "game/ui/LevelSelectMenu.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Log.h"

namespace Kestrow::Pelloran::UI {

namespace {

// Counts a level as not completed while there is no LevelManager.
bool LevelCompleted(int categoryId, int level) {
    const Level::LevelManager* manager = Level::LevelManager::instance.get();
    return manager != nullptr && manager->GetLevelCompleted(categoryId, level);
}

}  // namespace

void LevelSelectTile::OnEnable() {
    Activate();
}

void LevelSelectTile::Init(int categoryId, int level) {
    // Until this is set, Activate returns at once, so an enable that comes before Init draws
    // nothing from default ids.
    init = true;
    categoryID = categoryId;
    levelID = level;
    if (engine::ui::Text* number = textID.get()) {
        // Levels are zero-based in code but shown from one: level 0 reads "1".
        number->SetText(std::to_string(level + 1));
    }
    // Taking the current state before Activate means a level finished earlier gets its checkmark
    // at once, with no sound. Only a completion found by a later enable is celebrated.
    isComplete = LevelCompleted(categoryId, level);
    const Level::LevelManager* manager = Level::LevelManager::instance.get();
    if (manager != nullptr && manager->levelSettings != nullptr) {
        const std::vector<Level::LevelCategory>& categories =
            manager->levelSettings->LevelCategories;
        if (categoryId >= 0 && static_cast<std::size_t>(categoryId) < categories.size()) {
            category = categories[static_cast<std::size_t>(categoryId)];
        }
    }
    Activate();
}

void LevelSelectTile::Activate() {
    if (!init) {
        return;
    }
    const bool completed = LevelCompleted(categoryID, levelID);
    if (completed) {
        if (tween::TweenAnimation* checkmark = checkmarkAnimation.get()) {
            // isComplete still holds what the last pass saw: true jumps to the tween's end, false
            // plays it from the start.
            if (isComplete) {
                checkmark->Complete();
            } else {
                checkmark->Restart();
            }
        }
        if (!isComplete) {
            audio::Audio::Play("levelCompleted");
        }
        isComplete = true;
    }
    engine::ui::Image* background = bg.get();
    const Themes::ThemeBuilder* builder = Themes::ThemeBuilder::instance.get();
    // A negative theme must be ruled out before the cast, which would turn it into a huge index.
    if (background == nullptr || builder == nullptr || category.Theme < 0 ||
        static_cast<std::size_t>(category.Theme) >= builder->themes.size()) {
        return;
    }
    const Themes::Theme& theme = builder->themes[static_cast<std::size_t>(category.Theme)];
    background->SetColor(completed ? theme.levelCompleteColor : theme.levelIncompleteColor);
}

void LevelSelectTile::StartLevel() {
    LevelSelectMenu* menu = LevelSelectMenu::instance.get();
    if (menu != nullptr) {
        menu->OnLevelStart();
    }
    if (CurrencyPanel* panel = CurrencyPanel::instance.get()) {
        panel->Hide();
    }
    if (Gameplay::CameraFollow* camera = Gameplay::CameraFollow::instance.get()) {
        camera->StartAnimationFromCurrentPosition("toGameplay");
    }
    const float closing = menu != nullptr ? menu->MenuCloseTime() : 0.0f;
    // A second tap during the wait replaces the pending start, so the level starts once. Without a
    // menu the delay is 0.
    CancelInvoke(kStartLevelCall);
    Invoke(kStartLevelCall, closing, [this] { InvokeStartLevel(); });
}

void LevelSelectTile::InvokeStartLevel() {
    if (levelID < 0 || static_cast<std::size_t>(levelID) >= category.Levels.size()) {
        engine::Log::Warning("Level tile {} of category {} has no level to start", levelID,
                             categoryID);
        return;
    }
    if (Level::LevelManager* manager = Level::LevelManager::instance.get()) {
        // The active ids are set before the run starts, so code reading them during GameStartLevel
        // finds this level.
        manager->ActiveCategoryID = categoryID;
        manager->ActiveLevelID = levelID;
    }
    if (Gameplay::GameManager* run = Gameplay::GameManager::instance.get()) {
        run->GameStartLevel(category, category.Levels[static_cast<std::size_t>(levelID)]);
    }
}

void LevelSelectTile::PlayCheckmarkAnimation() {
    if (tween::TweenAnimation* checkmark = checkmarkAnimation.get()) {
        checkmark->Restart();
    }
}

void LevelSelectTile::EndCheckmarkAnimation() {
    if (tween::TweenAnimation* checkmark = checkmarkAnimation.get()) {
        checkmark->Complete();
    }
}

}  // namespace Kestrow::Pelloran::UI
