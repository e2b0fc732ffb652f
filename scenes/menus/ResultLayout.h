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
class ConfettiBurst;
class ResultCard;
struct MenuStyle;
}  // namespace Kestrow::Pelloran::UI

namespace Kestrow::Pelloran::Scenes::Menus {

using UI::MenuStyle;

struct ResultRefs {
    engine::Ref<engine::GameObject> root;    // "HighScoreScreen", stays active
    engine::Ref<engine::GameObject> screen;  // what opening shows
    engine::Ref<UI::ResultCard> card;
    // The same component seen as the end-of-run chain's high-score screen.
    engine::Ref<Framework::Menu::MenuHighScore> menu;
    engine::Ref<engine::ui::Text> heading;      // "HighScoreText": "new highscore" or "Score"
    engine::Ref<engine::ui::Text> value;        // "HighScoreValue", the run's score
    engine::Ref<engine::ui::Text> best;         // "ResultBest"
    engine::Ref<engine::ui::Text> streak;       // "ResultStreak", "×N"
    engine::Ref<engine::GameObject> earnedRow;  // "ResultEarnedRow"
    engine::Ref<engine::ui::Text> earned;       // "ResultEarned", "+N"
    engine::Ref<engine::GameObject> badge;      // "NewBest", the star over the card
    engine::Ref<UI::ConfettiBurst> confetti;    // "Confetti"
    engine::Ref<engine::ui::Button> retry;      // "Retry"
    engine::Ref<engine::ui::Button> close;      // "CloseHighScore", back to the main menu
};

// The result card over the whole of `parent`: the run's score under "Score" (or, after a
// new best, under "new highscore" with a star badge and confetti), the best and the longest
// streak side by side, what the run earned while currency is on, a big Retry and Menu. It
// is the game's link of the end-of-run chain and opens by itself at the end of an endless
// run; Menu (or the back key) closes it and hands the chain on, Retry starts the next run.
ResultRefs BuildResult(engine::GameObject& parent, const MenuStyle& style);

}  // namespace Kestrow::Pelloran::Scenes::Menus
