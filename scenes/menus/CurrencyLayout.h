#pragma once

#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace Kestrow::Pelloran::UI {
class CurrencyCounter;
class CurrencyPanel;
}  // namespace Kestrow::Pelloran::UI

namespace Kestrow::Pelloran::UI {
struct MenuStyle;
}  // namespace Kestrow::Pelloran::UI

namespace Kestrow::Pelloran::Scenes::Menus {

using UI::MenuStyle;

struct CurrencyRefs {
    engine::Ref<engine::GameObject> root;  // "CurrencyPanel"
    engine::Ref<UI::CurrencyPanel> panel;
    engine::Ref<UI::CurrencyCounter> counter;
    engine::Ref<engine::ui::Text> amount;  // "CurrencyAmount"
};

// The coin balance at the top right corner of `parent`: a pill with a coin and the number,
// which pops in with the menus, pulses when the balance changes and counts the coins picked
// up during a run. Hidden for players without currency.
CurrencyRefs BuildCurrencyPanel(engine::GameObject& parent, const MenuStyle& style);

}  // namespace Kestrow::Pelloran::Scenes::Menus
