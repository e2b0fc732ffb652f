#pragma once

#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {
class Button;
class Text;
class Toggle;
}  // namespace engine::ui

namespace Kestrow::Framework::Menu {
class MenuFront;
}  // namespace Kestrow::Framework::Menu

namespace Kestrow::Pelloran::UI {
class MainMenu;
class MainMenuButtonFill;
}  // namespace Kestrow::Pelloran::UI

namespace Kestrow::Pelloran::UI {
struct MenuStyle;
}  // namespace Kestrow::Pelloran::UI

namespace Kestrow::Pelloran::Scenes::Menus {

using UI::MenuStyle;

// What the main menu is made of, by the names its elements carry in the scene.
struct MainMenuRefs {
    engine::Ref<engine::GameObject> root;  // "MainMenu"
    engine::Ref<UI::MainMenu> menu;
    engine::Ref<engine::ui::Button> play;        // "Play"
    engine::Ref<engine::ui::Button> daily;       // "DailyTower"
    engine::Ref<engine::ui::Button> settings;    // "Settings"
    engine::Ref<engine::ui::Toggle> sound;       // "Sound"
    engine::Ref<engine::ui::Button> levels;      // "Levels"
    engine::Ref<engine::ui::Button> characters;  // "Characters"
    engine::Ref<UI::MainMenuButtonFill> levelsFill;
    engine::Ref<UI::MainMenuButtonFill> charactersFill;
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> best;        // "Best"
    engine::Ref<engine::ui::Text> last;        // "Last"
    engine::Ref<engine::ui::Text> comingSoon;  // "ComingSoon"
    // The score card: the front screen, which slides in a second after start.
    engine::Ref<Framework::Menu::MenuFront> front;
};

// The menu that frames every run, over the whole of `parent` (a full-screen rectangle under
// the menus' canvas): the title, the score card (best and last score), the big pulsing Play,
// the settings button and the sound switch at the top left, and the level select and
// character buttons under Play, each with its progress ring.
//
// Wired here: Play closes the menu and starts an endless run; the daily tower's button (over
// the row, with the tower's date and its best) closes it and starts today's tower; Levels closes it
// and opens the level select; Characters says "Coming soon"; the sound switch mutes all sound.
// Settings is left to the caller (it opens the settings screen, which is built elsewhere).
MainMenuRefs BuildMainMenu(engine::GameObject& parent, const MenuStyle& style);

}  // namespace Kestrow::Pelloran::Scenes::Menus
