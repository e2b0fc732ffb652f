#pragma once

#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {
class Button;
}  // namespace engine::ui

namespace Kestrow::Pelloran::UI {
class PauseMenu;
}  // namespace Kestrow::Pelloran::UI

namespace Kestrow::Pelloran::UI {
struct MenuStyle;
}  // namespace Kestrow::Pelloran::UI

namespace Kestrow::Pelloran::Scenes::Menus {

using UI::MenuStyle;

struct PauseRefs {
    engine::Ref<engine::ui::Button> button;   // "Pause", the in-run corner button
    engine::Ref<engine::GameObject> root;     // "PauseScreen", stays active
    engine::Ref<engine::GameObject> content;  // "PauseOverlay", shown while paused
    engine::Ref<UI::PauseMenu> menu;
    engine::Ref<engine::ui::Button> resume;   // "Resume"
    engine::Ref<engine::ui::Button> quitRun;  // "QuitRun"
};

// The in-run pause button at the top left corner of `parent` (hidden until a run shows it:
// it belongs with the pieces the main menu and the level select show during play).
engine::Ref<engine::ui::Button> BuildPauseButton(engine::GameObject& parent,
                                                 const MenuStyle& style);

// The pause overlay over the whole of `parent`: "Paused", Resume and Quit run over a dim.
// The game's clock stands still while it is shown, so it comes in on real time. Resume
// closes it; Quit run closes it and gives the run up; the back key resumes. With `button`
// given, that button opens it.
PauseRefs BuildPauseMenu(engine::GameObject& parent, const MenuStyle& style,
                         engine::Ref<engine::ui::Button> button = nullptr);

}  // namespace Kestrow::Pelloran::Scenes::Menus
