#pragma once

#include <memory>
#include <vector>

#include "game/ui/MenuStyle.h"
#include "platform/engine/Ref.h"
#include "scenes/menus/CurrencyLayout.h"
#include "scenes/menus/LevelSelectLayout.h"
#include "scenes/menus/MainMenuLayout.h"
#include "scenes/menus/PauseLayout.h"
#include "scenes/menus/ResultLayout.h"
#include "scenes/menus/SettingsLayout.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace Kestrow::Framework::Interface {
class LoadingIndicatorController;
}  // namespace Kestrow::Framework::Interface

namespace Kestrow::Pelloran::Scenes::Menus {

using UI::MenuStyle;

// What the game scene hands its menus.
struct GameMenusInputs {
    // The in-run pieces of the HUD (its score, say): hidden while a menu is up, shown while
    // a run or a level is played.
    std::vector<engine::Ref<engine::GameObject>> inRunPieces;
    // The level categories the level select shows, one page each; when empty, those of the
    // scene's LevelManager (built before the menus).
    std::shared_ptr<const Level::LevelSettings> levels;
    MenuStyle style = MenuStyle::Default();
};

struct GameMenus {
    engine::Ref<engine::GameObject> canvas;  // "Menus"
    MainMenuRefs mainMenu;
    LevelSelectRefs levelSelect;
    CurrencyRefs currency;
    SettingsRefs settings;
    // The result card, which is also the end-of-run chain's high-score screen.
    ResultRefs highScore;
    PauseRefs pause;
    // "LoadingIndicator": shown by the run controller and the revive screen around adverts.
    engine::Ref<Framework::Interface::LoadingIndicatorController> loadingIndicator;
};

// Every menu of the game scene on one canvas over the HUD, wired to each other and to the
// scene's components: the main menu (with its score card, the front screen), the level
// select, the currency display, the pause button and overlay, the settings, the result card
// at the end of a run and the loading indicator shown while an advert is fetched. The accented
// parts take the accent of whichever theme is current. Also makes what the menus need once per
// scene unless the scene has it: the UI's event system, the animation handler, the menu screen
// manager and the back key.
//
// A scene builder: call it from the game scene's Build, after the HUD, the audio switches,
// the themes and the LevelManager are made (the menus find the audio switches and the level
// categories in the scene). Whatever runs the game starts at the main menu.
GameMenus BuildGameMenus(const GameMenusInputs& inputs = {});

}  // namespace Kestrow::Pelloran::Scenes::Menus
