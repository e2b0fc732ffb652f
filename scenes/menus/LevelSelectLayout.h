#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {
class Button;
class ScrollRect;
class Text;
}  // namespace engine::ui

namespace Kestrow::Pelloran::Level {
struct LevelSettings;
}  // namespace Kestrow::Pelloran::Level

namespace Kestrow::Pelloran::UI {
class LevelSelectMenu;
class LevelSelectTileGenerator;
}  // namespace Kestrow::Pelloran::UI

namespace Kestrow::Pelloran::UI {
struct MenuStyle;
}  // namespace Kestrow::Pelloran::UI

namespace Kestrow::Pelloran::Scenes::Menus {

using UI::MenuStyle;

struct LevelSelectRefs {
    engine::Ref<engine::GameObject> root;     // "LevelSelect", stays active
    engine::Ref<engine::GameObject> content;  // "LevelSelectScreen", shown while open
    engine::Ref<UI::LevelSelectMenu> menu;
    engine::Ref<engine::ui::ScrollRect> scroll;
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> counter;
    engine::Ref<engine::ui::Button> close;       // "CloseLevels"
    engine::Ref<engine::ui::Button> leftArrow;   // "LeftArrow"
    engine::Ref<engine::ui::Button> rightArrow;  // "RightArrow"
    // One per level category, in order: "Page_<category>" and its dot button "Dot_<category>".
    std::vector<engine::Ref<engine::GameObject>> pages;
    std::vector<engine::Ref<UI::LevelSelectTileGenerator>> generators;
    std::vector<engine::Ref<engine::ui::Button>> dots;
};

// Reference pixels of one page (the scroll view's width): page i is centred when the pages'
// content stands at -i times this.
inline constexpr float kLevelPageWidth = 1032.0f;

// The level select over the whole of `parent`: a card over a dim with the current page's
// title and its "completed/total" counter, one page per level category in a horizontal
// scroll view that snaps page by page, each page a grid of numbered tiles
// ("Level_<category>_<level>", the level zero-based) in its theme's colours with a check on
// the completed ones, page arrows, one dot per page (a tap goes to that page) and a close
// button that goes back to the main menu (the back key presses it too).
LevelSelectRefs BuildLevelSelect(engine::GameObject& parent, const MenuStyle& style,
                                 std::shared_ptr<const Level::LevelSettings> levels);

}  // namespace Kestrow::Pelloran::Scenes::Menus
