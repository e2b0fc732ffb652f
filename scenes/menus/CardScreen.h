#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "scenes/menus/Widgets.h"

namespace Kestrow::Framework::Menu {
class MenuScreenBase;
}  // namespace Kestrow::Framework::Menu

namespace Kestrow::Pelloran::Scenes::Menus {

// The shape of the screens that open over the others (the settings, the level select, the
// high-score card, the pause overlay): a full-screen root that stays active, since the
// screen's own component sits on it and must keep running while the screen is hidden; under
// it the screen that opening shows; on the screen a dim over everything behind and the
// rounded card that holds the screen's content.
//
// Built once per screen from its layout; the parts are the layout's to fill, and the layout
// hides `screen` when it has filled it.
class CardScreen {
  public:
    // Which object carries the screen's canvas group.
    enum class GroupOn {
        // A MenuScreenBase takes the group on its own object, the root.
        Root,
        // Screens whose component works the group on the screen itself (the pause overlay
        // fades it in, the level select turns its input off).
        Screen,
    };

    struct Shape {
        std::string rootName;
        std::string screenName = "Screen";
        GroupOn group = GroupOn::Root;
        // Reference pixels.
        glm::vec2 cardSize{0.0f};
        // Reference pixels from the middle of the screen to the middle of the card, y up.
        float cardOffset = 0.0f;
    };

    // Where the card's title stands: one margin below the card's top, and one margin in from
    // its left side when it is not centred.
    enum class TitleAt { Left, Centre };

    static CardScreen Build(engine::GameObject& parent, const Shape& shape, const MenuStyle& style);

    // The card's heading "Title", showing `term` and shrinking to fit `box` when it must.
    engine::ui::Text& Title(std::string term, glm::vec2 box, TitleAt where) const;
    // The flat ✕ in the card's top right corner.
    engine::ui::Button& CloseButton(std::string name) const;
    // Hands the screen to `menu`: it shows `screen`, brings the dim and the card in (the card
    // sliding up), takes them out the faster way, and the back key presses `close` while the
    // screen is shown (a MenuScreenBase has no back-key handling of its own).
    void RunBy(Framework::Menu::MenuScreenBase& menu, engine::ui::Button& close) const;

    engine::GameObject* root = nullptr;
    engine::GameObject* screen = nullptr;
    engine::GameObject* scrim = nullptr;
    engine::GameObject* card = nullptr;
    engine::ui::CanvasGroup* group = nullptr;

  private:
    const MenuStyle* style_ = nullptr;
};

}  // namespace Kestrow::Pelloran::Scenes::Menus
