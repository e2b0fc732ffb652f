#pragma once

#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace Kestrow::Framework::Menu {
class MenuHighScore;
}  // namespace Kestrow::Framework::Menu

namespace Kestrow::Pelloran::UI {
struct MenuStyle;
}  // namespace Kestrow::Pelloran::UI

namespace Kestrow::Pelloran::Scenes::Menus {

using UI::MenuStyle;

struct HighScoreRefs {
    engine::Ref<engine::GameObject> root;    // "HighScoreScreen", stays active
    engine::Ref<engine::GameObject> screen;  // what opening shows
    engine::Ref<Framework::Menu::MenuHighScore> menu;
    engine::Ref<engine::ui::Text> heading;  // "HighScoreText": "new highscore" or "great score"
    engine::Ref<engine::ui::Text> value;    // "HighScoreValue"
    engine::Ref<engine::ui::Button> close;  // "CloseHighScore"
};

// The high-score card over the whole of `parent`: a star, "new highscore" (or "great
// score"), the run's score and OK, over a dim. It is a link of the end-of-run chain and opens
// by itself when a run's score beats the chain's minimum; OK (or the back key) closes it and
// hands the chain on.
HighScoreRefs BuildHighScore(engine::GameObject& parent, const MenuStyle& style);

}  // namespace Kestrow::Pelloran::Scenes::Menus
